#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The names a command-line value may take and what each stands for, in the order help lists them.
template <typename Value> using Choices = QList<std::pair<QString, Value>>;

// "a|b|c": the names as the help and the messages spell them.
template <typename Value> QString spelledChoices(const Choices<Value> &choices)
{
    QStringList names;
    for (const auto &choice : choices)
        names.append(choice.first);
    return names.join(QLatin1Char('|'));
}

// What text names, if it is one of the names.
template <typename Value> std::optional<Value> chosenValue(const Choices<Value> &choices, const QString &text)
{
    for (const auto &[name, value] : choices)
        if (text == name)
            return value;
    return std::nullopt;
}
