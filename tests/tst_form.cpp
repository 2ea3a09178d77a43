/*
 * Exercises the form class mainDialogBase and the pictures from BuiltinImages through Qt Test. A
 * test with a matching _data function runs once for each row of the table that function builds,
 * and fetches the row's columns by name. Tests that need a form build their own, so nothing
 * carries over from one row to the next. Two kinds of form are used: the bare mainDialogBase,
 * whose slots answer with a warning, and RecordingForm, whose overrides log the calls they
 * receive. Input is then simulated on the widgets, and the log, the warnings or the widget state
 * is compared with the row.
 */
#include "form/framelistview.h"
#include "form/maindialogbase.h"
#include "images/images.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// The result must match the form's warning character for character, because ignoreMessage compares
// the whole text. For example "nextClick()" gives "mainDialogBase::nextClick(): Not implemented
// yet!".
QString warningOf(const QString &signature)
{
    return QStringLiteral("mainDialogBase::%1: Not implemented yet!").arg(signature);
}

// A converter stand-in: records which overrides the form's wiring reached, proving that the
// connections dispatch to the derived class and never to the warning bodies.
class RecordingForm : public mainDialogBase {
public:
    // Calls in order of arrival, written as the slot name with its argument values, so a test can
    // compare the whole list and catch missing, repeated and misdirected calls at once.
    QStringList calls;
    // Item of the latest itemClick, null when the click hit no item. The list widget owns the
    // item; this is only a borrowed pointer for comparison.
    QTreeWidgetItem *lastItem = nullptr;
    QPoint lastPos;

    void colorClick() override { calls << QStringLiteral("colorClick()"); }
    void exportChanged(int id) override { calls << QStringLiteral("exportChanged(%1)").arg(id); }
    void exportClick() override { calls << QStringLiteral("exportClick()"); }
    // The item and the position are kept in fields of their own because they do not go into the
    // logged text: a left click in column 0 logs "itemClick(1,0)" whichever row was hit.
    void itemClick(int button, QTreeWidgetItem *item, const QPoint &pos, int column) override
    {
        lastItem = item;
        lastPos = pos;
        calls << QStringLiteral("itemClick(%1,%2)").arg(button).arg(column);
    }
    void loadBinClick() override { calls << QStringLiteral("loadBinClick()"); }
    void loadBmpClick() override { calls << QStringLiteral("loadBmpClick()"); }
    void exportCopieClick() override { calls << QStringLiteral("exportCopieClick()"); }
    void nextClick() override { calls << QStringLiteral("nextClick()"); }
    void previousClick() override { calls << QStringLiteral("previousClick()"); }
    void saveBinClick() override { calls << QStringLiteral("saveBinClick()"); }
    void saveBmpClick() override { calls << QStringLiteral("saveBmpClick()"); }
    void tabChanged() override { calls << QStringLiteral("tabChanged()"); }
};

// What a widget shows as its own text, whatever its class.
QString shownText(const mainDialogBase &form, QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *field = qobject_cast<QLineEdit *>(widget))
        return field->text();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->title();
    // A cast to the base class QTreeWidget also catches FrameListView. The column titles are
    // joined into one string, so a two-column list gives "Image|Description".
    if (auto *list = qobject_cast<QTreeWidget *>(widget)) {
        QStringList headers;
        for (int column = 0; column < list->columnCount(); ++column)
            headers << list->headerItem()->text(column);
        return headers.join(QLatin1Char('|'));
    }
    if (auto *view = qobject_cast<QPlainTextEdit *>(widget))
        return view->toPlainText();
    // Reached by the classes not handled above. A page of TabBitmap yields its tab caption;
    // indexOf returns -1 for anything else, such as a slider, an LCD counter or the tab widget
    // itself, and the text is then empty.
    const int page = form.TabBitmap->indexOf(widget);
    return page >= 0 ? form.TabBitmap->tabText(page) : QString();
}

} // namespace

// Qt Test finds the tests through the meta-object, so a new test must be declared under private
// slots, and its table function must carry the same name plus "_data". Without the matching name
// the table is not picked up for that test.
class TestForm : public QObject {
    Q_OBJECT

private slots:
    void widgets_data();
    void widgets();
    void initialState();
    void objectName_data();
    void objectName();
    void classIdentity();
    void focusFollowsCreationOrder();
    void fixedSizesWhateverTheWindowSize_data();
    void fixedSizesWhateverTheWindowSize();
    void colourButtonPalette_data();
    void colourButtonPalette();
    void bareSlotsWarn_data();
    void bareSlotsWarn();
    void buttonsReachTheirSlots_data();
    void buttonsReachTheirSlots();
    void acceleratorsReachTheirSlots_data();
    void acceleratorsReachTheirSlots();
    void sliderDrivesCounter_data();
    void sliderDrivesCounter();
    void exportGroupReportsNumbers_data();
    void exportGroupReportsNumbers();
    void tabChangedOncePerPageChange();
    void listClicksReachItemClick_data();
    void listClicksReachItemClick();
    void escapeHidesOnlyAWindow_data();
    void escapeHidesOnlyAWindow();
    void builtinPictures_data();
    void builtinPictures();
};

void TestForm::widgets_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("whatsThis");

    // The row name serves twice, as the data tag and as the object name that widgets() looks up.
    // Texts are decoded as UTF-8 because of their accents. Leaving out the last arguments is a
    // check too: the widget must then have an empty tool tip or "What's This" text.
    auto row = [](const char *name, const char *cls, const char *text, const char *tip = "",
                  const char *whatsThis = "") {
        QTest::newRow(name) << QString::fromLatin1(cls) << QString::fromUtf8(text) << QString::fromUtf8(tip)
                            << QString::fromUtf8(whatsThis);
    };
    row("TabBitmap", "QTabWidget", "");
    row("tab", "QWidget", "Bitmap");
    row("PixmapBmp", "QLabel", "");
    row("TxtBmp", "QLabel", "TxtBmp", "Chemin du fichier bitmap");
    row("tab_2", "QWidget", "Binaire");
    row("PixmapBin", "QLabel", "");
    row("TextLabel1", "QLabel", "Nombre d'images :");
    row("LCDmax", "QLCDNumber", "", "Nombre total d'images");
    row("BtnColor", "QPushButton", "Couleur", "Change la couleur de fond");
    row("BtnPrevious", "QPushButton", "Précédant", "Image précédante");
    row("LCDindex", "QLCDNumber", "", "Image courante");
    row("BtnNext", "QPushButton", "Suivant", "Image suivante");
    row("TxtBin", "QLabel", "TxtBin", "Chemin du fichier binaire");
    row("tab_3", "QWidget", "Contenu Binaire");
    // The class name is compared exactly, so this row fails if the list is created as a plain
    // QTreeWidget, even though its headers would look the same.
    row("ListView1", "FrameListView", "Image|Description", "Cliquer sur une image pour l'afficher");
    row("TextLabel1_2", "QLabel", "Contenu hexadécimal");
    row("TextView1", "QPlainTextEdit", "");
    row("TextLabel2", "QLabel", "Aperçu");
    row("PixmapBinMini", "QLabel", "");
    row("tab_4", "QWidget", "Export ASCII");
    row("ButtonGroup1", "QGroupBox", "Type d'exportation");
    row("BtnPICasm", "QRadioButton", "Assembleur pour PIC");
    row("BtnPICc", "QRadioButton", "'C' pour PIC");
    row("BtnPerso", "QRadioButton", "Personnalisé");
    row("TextLabel1_4", "QLabel", "Aperçu");
    row("PixmapBinMini2", "QLabel", "");
    row("GroupBox2", "QGroupBox", "Délimiteurs");
    row("TextLabel1_3", "QLabel", "Commentaire :");
    row("LineComment", "QLineEdit", "// ", "Commentaire de début de ligne");
    row("TextLabel8", "QLabel", "Début tableau :");
    row("LineDebutTab", "QLineEdit", "const unsigned char image[488] = {");
    row("TextLabel9", "QLabel", "Fin de tableau :");
    row("LineFinTab", "QLineEdit", "};");
    row("TextLabel5", "QLabel", "Début de ligne :");
    row("LineDebutLigne", "QLineEdit", "$tab");
    row("TextLabel2_2", "QLabel", "Début nombres Hexadécimaux :");
    row("LineDebutHexa", "QLineEdit", "0x");
    row("TextLabel3", "QLabel", "Sépateurs nombres :");
    row("LineSeparateur", "QLineEdit", ", ");
    row("TextLabel4", "QLabel", "Nombre d'octets par ligne :");
    row("Slider1", "QSlider", "");
    row("LCDNumber3", "QLCDNumber", "");
    row("TextLabel6", "QLabel", "Tabulations : $tab");
    row("BtnExport", "QPushButton", "Exporter ...", "Exporte le binaire actuel en fichier ASCII");
    row("BtnExportCopie", "QPushButton", "Exporter (Presse Papier)", "Exporte vers Presse-papier");
    row("GroupBox1", "QGroupBox", "Barre d'outils");
    // QAbstractButton::text() keeps the ampersand that marks the accelerator, so it belongs in the
    // expected text. The letters marked here and below, C, B and S, are the keys used by
    // acceleratorsReachTheirSlots; "Sauvegarder BIN" has none.
    row("BtnLoadBmp", "QPushButton", "&Charger BMP", "Charge une image bitmap 128x64 pixels",
        "Bitmap 128x64 pixels couleur ou Noir&Blanc");
    row("btnSaveBin", "QPushButton", "Sauvegarder BIN", "Sauvegarde le bitmap en binaire",
        "Convertion du bitmap vers un fichier binaire de 1024 octets");
    row("btnLoadBin", "QPushButton", "Charger &BIN", "Charge un fichier binaire (1 ou plusieurs images)",
        "Fichier binaire 1024 octets ou n*1024 octets (pour n images)");
    row("btnSaveBmp", "QPushButton", "&Sauvegarder BMP", "Sauvegarde le binaire actuel en bitmap");
}

// With no translator installed every text shows exactly as written, accents included; each
// name belongs to exactly one widget, so the converter's lookups cannot hit the wrong one.
void TestForm::widgets()
{
    QFETCH(QString, className);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, whatsThis);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    mainDialogBase form;
    // The search covers all descendants, not just direct children, so a duplicate name on another
    // page is found as well. A failing comparison on the next line leaves the function, which
    // keeps first() from running on an empty list.
    const QList<QWidget *> matches = form.findChildren<QWidget *>(name);
    QCOMPARE(matches.size(), 1);
    QWidget *widget = matches.first();
    // The meta-object reports the widget's real class, not the declared type of the pointer, and a
    // subclass without Q_OBJECT would report the name of its base.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(shownText(form, widget), text);
    QCOMPARE(widget->toolTip(), toolTip);
    QCOMPARE(widget->whatsThis(), whatsThis);
}

// Pins down what the form shows straight after construction, before it is displayed and before any
// slot has run. Code deriving from the form starts from these values.
void TestForm::initialState()
{
    mainDialogBase form;

    QCOMPARE(form.windowTitle(), QStringLiteral("Ombrix122x32"));
    QVERIFY(!form.windowIcon().isNull());
    QVERIFY(form.isSizeGripEnabled());

    // These four begin disabled, so tests that click them must enable them first. A disabled
    // button takes neither a click nor its accelerator.
    for (QPushButton *button : {form.btnSaveBin, form.btnSaveBmp, form.BtnPrevious, form.BtnNext})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    for (QPushButton *button :
         {form.BtnLoadBmp, form.btnLoadBin, form.BtnColor, form.BtnExport, form.BtnExportCopie})
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));

    QVERIFY(form.BtnPICc->isChecked());
    QVERIFY(!form.BtnPICasm->isChecked());
    QVERIFY(!form.BtnPerso->isChecked());
    // The group numbers are the values exportChanged receives: 0 for BtnPICasm, 1 for BtnPICc, 2
    // for BtnPerso. Renumbering the buttons would change what a derived class is told.
    QCOMPARE(form.ButtonGroup1Ids->checkedId(), 1);
    QCOMPARE(form.ButtonGroup1Ids->id(form.BtnPICasm), 0);
    QCOMPARE(form.ButtonGroup1Ids->id(form.BtnPerso), 2);

    QCOMPARE(form.TabBitmap->count(), 4);
    QCOMPARE(form.TabBitmap->currentIndex(), 0);
    // Counter and slider must already agree here. A slider signals only changes of value, so a
    // wrong starting number would stay on display until the first movement.
    QCOMPARE(form.LCDNumber3->intValue(), 16);
    QCOMPARE(form.Slider1->value(), 16);
    QCOMPARE(form.Slider1->orientation(), Qt::Horizontal);
    QCOMPARE(form.TxtBmp->text(), QStringLiteral("TxtBmp"));
    QCOMPARE(form.TxtBin->text(), QStringLiteral("TxtBin"));
    // These labels show file paths. With Qt's default automatic format, a path that happens to
    // look like markup would be rendered as rich text instead of being shown as it is.
    QCOMPARE(form.TxtBmp->textFormat(), Qt::PlainText);
    QCOMPARE(form.TxtBin->textFormat(), Qt::PlainText);
    QCOMPARE(form.ListView1->topLevelItemCount(), 0);
    QVERIFY(!form.ListView1->rootIsDecorated());
    // With sorting off, the rows stay in the order in which they were added.
    QVERIFY(!form.ListView1->isSortingEnabled());
    QVERIFY(form.TextView1->isReadOnly());
    QVERIFY(form.TextView1->toPlainText().isEmpty());

    for (QLabel *preview : {form.PixmapBmp, form.PixmapBin, form.PixmapBinMini, form.PixmapBinMini2}) {
        QVERIFY2(preview->hasScaledContents(), qPrintable(preview->objectName()));
        // pixmap() returns the picture as it was set, not as it is scaled to the label, so the
        // size here is that of the placeholder checked in builtinPictures, whatever the size of
        // the label.
        QCOMPARE(preview->pixmap().size(), QSize(100, 100));
    }

    // Each delimiter field is named by its caption for assistive technology.
    QCOMPARE(form.TextLabel8->buddy(), form.LineDebutTab);
    QCOMPARE(form.TextLabel9->buddy(), form.LineFinTab);
    QCOMPARE(form.TextLabel5->buddy(), form.LineDebutLigne);
    QCOMPARE(form.TextLabel2_2->buddy(), form.LineDebutHexa);
    QCOMPARE(form.TextLabel3->buddy(), form.LineSeparateur);
    QCOMPARE(form.TextLabel1_3->buddy(), form.LineComment);
}

void TestForm::objectName_data()
{
    QTest::addColumn<QByteArray>("given");
    // A flag of its own is needed because constData() of a null QByteArray still points to an
    // empty string. The null pointer case could not be told from the empty one by the array alone.
    QTest::addColumn<bool>("null");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none") << QByteArray() << true << QStringLiteral("OmbrixDialogBase");
    QTest::newRow("empty") << QByteArray("") << false << QStringLiteral("OmbrixDialogBase");
    QTest::newRow("given") << QByteArray("converter2") << false << QStringLiteral("converter2");
}

void TestForm::objectName()
{
    QFETCH(QByteArray, given);
    QFETCH(bool, null);
    QFETCH(QString, expected);

    // Null and empty names both fall back to "OmbrixDialogBase", which differs from the class name
    // mainDialogBase; code that searches by object name must use the former.
    mainDialogBase form(nullptr, null ? nullptr : given.constData());
    QCOMPARE(form.objectName(), expected);
}

// The form declares its 21 commands and nothing else: no signals, no properties.
void TestForm::classIdentity()
{
    mainDialogBase form;
    const QMetaObject *meta = form.metaObject();
    QCOMPARE(meta->className(), "mainDialogBase");
    QCOMPARE(meta->superClass()->className(), "QDialog");
    // The offset equals the number of inherited properties, so equality means that the class adds
    // none.
    QCOMPARE(meta->propertyCount(), meta->propertyOffset());
    // Subtracting the offset leaves the methods this class itself declares. The total matches the
    // 21 rows of bareSlotsWarn_data, so a new slot needs both places updated. A default argument
    // would count as an extra method, since moc lists the shortened form separately.
    QCOMPARE(meta->methodCount() - meta->methodOffset(), 21);
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // Signals and invokable methods are also listed among the methods but have another type,
        // so this check is what rules them out. The signature is the failure text and names the
        // offender.
        QVERIFY2(method.methodType() == QMetaMethod::Slot, method.methodSignature().constData());
        QVERIFY2(method.access() == QMetaMethod::Public, method.methodSignature().constData());
    }
}

// Tab moves through the controls in the order they were built, the tool bar last.
void TestForm::focusFollowsCreationOrder()
{
    const QStringList expected = {
        "BtnColor",   "BtnPrevious", "BtnNext",       "ListView1", "TextView1",      "BtnPICasm",
        "BtnPICc",    "BtnPerso",    "LineDebutTab",  "Slider1",   "LineSeparateur", "LineDebutLigne",
        "LineFinTab", "LineComment", "LineDebutHexa", "BtnExport", "BtnExportCopie", "BtnLoadBmp",
        "btnSaveBin", "btnLoadBin",  "btnSaveBmp"};

    mainDialogBase form;
    QStringList visited;
    // The focus chain is a ring, so the walk ends when it comes back to the form. It also passes
    // labels, containers and internal helper widgets; only names in the expected list are kept. A
    // new control therefore goes unnoticed until it is added to that list.
    for (QWidget *widget = form.nextInFocusChain(); widget != &form; widget = widget->nextInFocusChain()) {
        if (expected.contains(widget->objectName()))
            visited << widget->objectName();
    }
    QCOMPARE(visited, expected);
}

void TestForm::fixedSizesWhateverTheWindowSize_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("large") << QSize(1600, 1200);
    QTest::newRow("small") << QSize(200, 150);
}

void TestForm::fixedSizesWhateverTheWindowSize()
{
    QFETCH(QSize, windowSize);

    RecordingForm form; // pages change here: no warnings wanted
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.resize(windowSize);

    // Pairs each preview label with the page that has to be current for it to be laid out, and
    // with the size it must keep: 244x64 on the first two pages, half that in each direction on
    // the last two.
    const struct {
        QWidget *page;
        QLabel *preview;
        QSize size;
    } previews[] = {{form.tab, form.PixmapBmp, {244, 64}},
                    {form.tab_2, form.PixmapBin, {244, 64}},
                    {form.tab_3, form.PixmapBinMini, {122, 32}},
                    {form.tab_4, form.PixmapBinMini2, {122, 32}}};
    for (const auto &shown : previews) {
        form.TabBitmap->setCurrentWidget(shown.page); // hidden pages are laid out when shown
        // Layout work is partly done through posted events, so they are delivered before the size
        // is read.
        QCoreApplication::processEvents();
        QCOMPARE(shown.preview->size(), shown.size);
    }
    form.TabBitmap->setCurrentWidget(form.tab_3);
    QCoreApplication::processEvents();
    // The list has an upper limit of 140 rather than one exact width; the check after it rules out
    // a list squeezed to nothing.
    QVERIFY2(form.ListView1->width() <= 140, qPrintable(QString::number(form.ListView1->width())));
    QVERIFY(form.ListView1->width() > 0);
}

void TestForm::colourButtonPalette_data()
{
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<QColor>("enabled");
    QTest::addColumn<QColor>("disabled");

    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor grey(128, 128, 128);
    // Only WindowText and ButtonText turn grey when the button is disabled. The other roles, Text
    // included, expect the same colour in both columns.
    QTest::newRow("WindowText") << QPalette::WindowText << black << grey;
    QTest::newRow("Button") << QPalette::Button << white << white;
    QTest::newRow("Light") << QPalette::Light << white << white;
    QTest::newRow("Midlight") << QPalette::Midlight << white << white;
    QTest::newRow("Dark") << QPalette::Dark << QColor(127, 127, 127) << QColor(127, 127, 127);
    QTest::newRow("Mid") << QPalette::Mid << QColor(170, 170, 170) << QColor(170, 170, 170);
    QTest::newRow("Text") << QPalette::Text << black << black;
    QTest::newRow("BrightText") << QPalette::BrightText << white << white;
    QTest::newRow("ButtonText") << QPalette::ButtonText << black << grey;
    QTest::newRow("Base") << QPalette::Base << white << white;
    QTest::newRow("Window") << QPalette::Window << QColor(212, 208, 200) << QColor(212, 208, 200);
    QTest::newRow("Shadow") << QPalette::Shadow << black << black;
    QTest::newRow("Highlight") << QPalette::Highlight << QColor(10, 36, 106) << QColor(10, 36, 106);
    QTest::newRow("HighlightedText") << QPalette::HighlightedText << white << white;
}

void TestForm::colourButtonPalette()
{
    QFETCH(QPalette::ColorRole, role);
    QFETCH(QColor, enabled);
    QFETCH(QColor, disabled);

    mainDialogBase form;
    const QPalette palette = form.BtnColor->palette();
    QCOMPARE(palette.color(QPalette::Active, role), enabled);
    // Active and inactive share one expected colour, so the button must not change its look when
    // its window loses the focus.
    QCOMPARE(palette.color(QPalette::Inactive, role), enabled);
    QCOMPARE(palette.color(QPalette::Disabled, role), disabled);
}

void TestForm::bareSlotsWarn_data()
{
    QTest::addColumn<QString>("signature");
    // Each row is the text inside the warning, not the signature known to the meta-object. The
    // itemClick row names QListViewItem, while the slot really takes a QTreeWidgetItem pointer, so
    // this text cannot be used to look up the method.
    for (const char *signature : {"colorClick()",       "exportChanged(int)",
                                  "exportClick()",      "itemClick(int,QListViewItem*,const QPoint&,int)",
                                  "loadBinClick()",     "loadBmpClick()",
                                  "menuAboutMe()",      "menuAboutQt()",
                                  "menuCopyBin()",      "menuCopyBmp()",
                                  "exportCopieClick()", "nextClick()",
                                  "previousClick()",    "saveBinClick()",
                                  "saveBmpClick()",     "styleCDE()",
                                  "styleMotif()",       "styleMotifPlus()",
                                  "stylePlatinum()",    "styleWindows()",
                                  "tabChanged()"})
        QTest::newRow(signature) << QString::fromLatin1(signature);
}

// Every command is reachable by name and, on a bare form, only reports itself.
void TestForm::bareSlotsWarn()
{
    QFETCH(QString, signature);
    // invokeMethod wants the bare name, so the text is cut at the first parenthesis:
    // "exportChanged(int)" becomes "exportChanged".
    const QByteArray name = signature.left(signature.indexOf(QLatin1Char('('))).toLatin1();

    mainDialogBase form;
    // Must be set up before the call. It swallows one matching warning and also fails the test if
    // that warning never arrives, which is the actual proof that the slot body ran.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warningOf(signature)));
    bool invoked = false;
    if (name == "exportChanged") {
        invoked = QMetaObject::invokeMethod(&form, name.constData(), Q_ARG(int, 2));
    } else if (name == "itemClick") {
        // The argument types must fit the slot, or the call is not made. QPoint fits a const
        // QPoint & parameter because Qt normalizes signatures before comparing them. The null item
        // and the point are only placeholders.
        invoked = QMetaObject::invokeMethod(&form, name.constData(), Q_ARG(int, 1),
                                            Q_ARG(QTreeWidgetItem *, nullptr), Q_ARG(QPoint, QPoint(3, 4)),
                                            Q_ARG(int, 0));
    } else {
        invoked = QMetaObject::invokeMethod(&form, name.constData());
    }
    // False means that no method with this name and these argument types was found.
    QVERIFY(invoked);
}

void TestForm::buttonsReachTheirSlots_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("signature");

    QTest::newRow("BtnLoadBmp") << "BtnLoadBmp"
                                << "loadBmpClick()";
    QTest::newRow("btnSaveBmp") << "btnSaveBmp"
                                << "saveBmpClick()";
    QTest::newRow("btnLoadBin") << "btnLoadBin"
                                << "loadBinClick()";
    QTest::newRow("btnSaveBin") << "btnSaveBin"
                                << "saveBinClick()";
    QTest::newRow("BtnPrevious") << "BtnPrevious"
                                 << "previousClick()";
    QTest::newRow("BtnNext") << "BtnNext"
                             << "nextClick()";
    QTest::newRow("BtnColor") << "BtnColor"
                              << "colorClick()";
    QTest::newRow("BtnExport") << "BtnExport"
                               << "exportClick()";
    QTest::newRow("BtnExportCopie") << "BtnExportCopie"
                                    << "exportCopieClick()";
}

// A bare form answers a click with the warning and changes nothing; a derived converter
// runs its override and no warning at all.
void TestForm::buttonsReachTheirSlots()
{
    QFETCH(QString, button);
    QFETCH(QString, signature);

    {
        // The inner block ends the life of the bare form before the recording one is built, so
        // only one form exists at a time.
        mainDialogBase bare;
        auto *pushed = bare.findChild<QPushButton *>(button);
        QVERIFY(pushed);
        pushed->setEnabled(true); // the converter enables the save and stepping buttons
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warningOf(signature)));
        QTest::mouseClick(pushed, Qt::LeftButton);
        // These three stand for the visible state of the form: path text, current page and export
        // type must still have their starting values after the click.
        QCOMPARE(bare.TxtBmp->text(), QStringLiteral("TxtBmp"));
        QCOMPARE(bare.TabBitmap->currentIndex(), 0);
        QCOMPARE(bare.ButtonGroup1Ids->checkedId(), 1);
    }

    // Registered only after the bare part, whose expected warning contains the same words. From
    // here to the end of the row any such warning fails the test, which shows that the override
    // replaces the base body instead of adding to it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Not implemented yet")));
    RecordingForm converter;
    auto *pushed = converter.findChild<QPushButton *>(button);
    pushed->setEnabled(true);
    QTest::mouseClick(pushed, Qt::LeftButton);
    // The list is compared as a whole, so a button wired twice or wired to a second slot fails as
    // well.
    QCOMPARE(converter.calls, QStringList{signature});
}

void TestForm::acceleratorsReachTheirSlots_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("signature");

    // Each key is the letter behind the ampersand in a button caption: "&Charger BMP", "Charger
    // &BIN" and "&Sauvegarder BMP". Changing a caption can therefore break its row.
    QTest::newRow("Alt+C") << int(Qt::Key_C) << "loadBmpClick()";
    QTest::newRow("Alt+B") << int(Qt::Key_B) << "loadBinClick()";
    QTest::newRow("Alt+S") << int(Qt::Key_S) << "saveBmpClick()";
}

void TestForm::acceleratorsReachTheirSlots()
{
    QFETCH(int, key);
    QFETCH(QString, signature);

    RecordingForm converter;
    // This button starts disabled, and a disabled button does not react to its accelerator. Only
    // the Alt+S row needs it; the other rows are not affected.
    converter.btnSaveBmp->setEnabled(true);
    converter.show();
    converter.activateWindow();
    // Shortcuts work only in the active window, so being exposed is not enough here. The key is
    // then sent to the form itself, not to the button, so that it has to pass through Qt's
    // shortcut handling.
    QVERIFY(QTest::qWaitForWindowActive(&converter));
    QTest::keyClick(&converter, Qt::Key(key), Qt::AltModifier);
    // An accelerator presses the button visibly, so the click lands a moment later.
    QTRY_COMPARE(converter.calls, QStringList{signature});
}

void TestForm::sliderDrivesCounter_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key"); // 0: set the start value only
    QTest::addColumn<int>("expected");

    QTest::newRow("dragged to 40") << 40 << 0 << 40;
    // A page step is 8: from 16 it leads up to 24 and down to 8.
    QTest::newRow("Page Up") << 16 << int(Qt::Key_PageUp) << 24;
    QTest::newRow("Page Down") << 16 << int(Qt::Key_PageDown) << 8;
    // Steps are cut off at the ends of the range 1 to 96: 5 - 8 = -3 becomes 1, and in the next
    // row 92 + 8 = 100 becomes 96.
    QTest::newRow("Page Down stops at 1") << 5 << int(Qt::Key_PageDown) << 1;
    QTest::newRow("Page Up stops at 96") << 92 << int(Qt::Key_PageUp) << 96;
    QTest::newRow("End") << 16 << int(Qt::Key_End) << 96;
    QTest::newRow("Home") << 16 << int(Qt::Key_Home) << 1;
    // Values set from code are limited in the same way: 0 becomes 1 and 200 becomes 96, and the
    // counter must show the limited value, not the requested one.
    QTest::newRow("below range") << 0 << 0 << 1;
    QTest::newRow("above range") << 200 << 0 << 96;
}

void TestForm::sliderDrivesCounter()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);

    // The form is never shown: setValue signals at once, and the simulated key goes straight to
    // the slider.
    mainDialogBase form;
    form.Slider1->setValue(start);
    if (key)
        QTest::keyClick(form.Slider1, Qt::Key(key));
    QCOMPARE(form.Slider1->value(), expected);
    QCOMPARE(form.LCDNumber3->intValue(), expected);
}

void TestForm::exportGroupReportsNumbers_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("reported");

    QTest::newRow("BtnPerso") << QStringList{"BtnPerso"} << QStringList{"exportChanged(2)"};
    QTest::newRow("BtnPICasm") << QStringList{"BtnPICasm"} << QStringList{"exportChanged(0)"};
    QTest::newRow("BtnPICc already checked") << QStringList{"BtnPICc"} << QStringList{"exportChanged(1)"};
    // A second click on the same button changes no check state, so a connection that only reported
    // changes would log one call here instead of two.
    QTest::newRow("BtnPerso twice") << QStringList{"BtnPerso", "BtnPerso"}
                                    << QStringList{"exportChanged(2)", "exportChanged(2)"};
    QTest::newRow("there and back") << QStringList{"BtnPICasm", "BtnPICc"}
                                    << QStringList{"exportChanged(0)", "exportChanged(1)"};
}

// Every click reports the button's number, also on the button already checked, so that the
// converter can reset the delimiters to the preset; exactly one button stays checked.
void TestForm::exportGroupReportsNumbers()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, reported);

    RecordingForm converter;
    converter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&converter));
    converter.TabBitmap->setCurrentWidget(converter.tab_4);
    // Switching to the export page has itself logged "tabChanged()". The log is emptied so that it
    // holds nothing but the clicks.
    converter.calls.clear();
    for (const QString &name : clicks) {
        auto *radio = converter.findChild<QRadioButton *>(name);
        QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
    }
    QCOMPARE(converter.calls, reported);
    // Whichever buttons were clicked before, only the last one may be checked. For "there and
    // back" that is BtnPICc, the one checked at the start.
    for (QRadioButton *radio : {converter.BtnPICasm, converter.BtnPICc, converter.BtnPerso})
        QCOMPARE(radio->isChecked(), radio->objectName() == clicks.last());
}

void TestForm::tabChangedOncePerPageChange()
{
    RecordingForm converter;
    converter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&converter));

    converter.TabBitmap->setCurrentIndex(3);
    // The log has not been cleared beforehand, so this also shows that building and displaying the
    // form left no tabChanged() entry of its own.
    QCOMPARE(converter.calls, QStringList{"tabChanged()"});
    // Selecting the page that is already current is not a change and must add no entry.
    converter.TabBitmap->setCurrentIndex(3);
    QCOMPARE(converter.calls.size(), 1);

    QTabBar *bar = converter.TabBitmap->tabBar();
    // Repeats the check with a real click on the second tab, so that a change made by the user is
    // reported once, just like one made from code.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(converter.TabBitmap->currentIndex(), 1);
    QCOMPARE(converter.calls.size(), 2);
}

void TestForm::listClicksReachItemClick_data()
{
    QTest::addColumn<int>("row"); // -1: below the last item
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("reported");

    // The first number in the reported text is the Qt::MouseButton value: 1 for left, 2 for right,
    // 4 for middle. The second is the column.
    QTest::newRow("left on first frame") << 0 << 0 << Qt::LeftButton << "itemClick(1,0)";
    QTest::newRow("right on second frame, description") << 1 << 1 << Qt::RightButton << "itemClick(2,1)";
    QTest::newRow("middle on second frame") << 1 << 0 << Qt::MiddleButton << "itemClick(4,0)";
    // A click below the rows is still reported, with a null item and the column under the pointer,
    // so an override of itemClick must cope with a null item.
    QTest::newRow("left on empty space") << -1 << 0 << Qt::LeftButton << "itemClick(1,0)";
}

void TestForm::listClicksReachItemClick()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, reported);

    RecordingForm converter;
    converter.show();
    converter.TabBitmap->setCurrentWidget(converter.tab_3);
    QVERIFY(QTest::qWaitForWindowExposed(&converter));
    // Passing the list as parent appends the item and hands over its ownership, so neither item is
    // deleted here.
    auto *first = new QTreeWidgetItem(converter.ListView1, {QStringLiteral("0"), QStringLiteral("Image 0")});
    auto *second = new QTreeWidgetItem(converter.ListView1, {QStringLiteral("1"), QStringLiteral("Image 1")});
    QTreeWidgetItem *target = row == 0 ? first : row == 1 ? second : nullptr;
    converter.calls.clear();

    QTreeWidget *list = converter.ListView1;
    // Horizontal middle of the column in viewport coordinates, which already take scrolling into
    // account.
    const int x = list->header()->sectionViewportPosition(column) + list->header()->sectionSize(column) / 2;
    const QRect lastRow = list->visualItemRect(second);
    // Without a target the point lies one row height below the last item. If the second row spans
    // 20 to 39, for instance, y is 39 + 20 = 59.
    const int y = target ? list->visualItemRect(target).center().y() : lastRow.bottom() + lastRow.height();
    // Makes sure that the point for empty space is still inside the visible area; otherwise the
    // click would test nothing useful.
    QVERIFY(y < list->viewport()->height());
    const QPoint pos(x, y);
    // An item view receives its mouse events on the viewport, not on the outer widget. The
    // comparison with lastPos below requires itemClick to pass on that same viewport position.
    QTest::mouseClick(list->viewport(), button, {}, pos);

    QCOMPARE(converter.calls, QStringList{reported});
    QCOMPARE(converter.lastItem, target);
    QCOMPARE(converter.lastPos, pos);
}

void TestForm::escapeHidesOnlyAWindow_data()
{
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<bool>("visibleAfter");

    QTest::newRow("page of a tab widget") << true << true;
    QTest::newRow("dialog window") << false << false;
}

// As a page of the main window the form stays put when Escape is pressed in one of its
// fields; as a window of its own it still closes like any dialog.
void TestForm::escapeHidesOnlyAWindow()
{
    QFETCH(bool, embedded);
    QFETCH(bool, visibleAfter);

    // Ownership depends on the row: an embedded form is handed to this tab widget by addTab and
    // deleted with it, while a standalone one belongs to the unique_ptr. The plain pointer form
    // only refers to whichever was built.
    QTabWidget tabs;
    std::unique_ptr<RecordingForm> alone;
    RecordingForm *form = nullptr;
    QWidget *window = nullptr;
    if (embedded) {
        form = new RecordingForm;
        tabs.addTab(form, QStringLiteral("Ombrix"));
        window = &tabs;
    } else {
        alone = std::make_unique<RecordingForm>();
        form = alone.get();
        window = form;
    }
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The field can take the focus only while its page is visible, so the page is switched first.
    form->TabBitmap->setCurrentWidget(form->tab_4);
    form->LineComment->setFocus();

    // The line edit does not consume Escape, so the key travels up through its parents to the
    // form. That is where a plain QDialog would hide itself, even when it is embedded as a page.
    QTest::keyClick(form->LineComment, Qt::Key_Escape);
    QCOMPARE(form->isVisible(), visibleAfter);
}

void TestForm::builtinPictures_data()
{
    // The pictures are created while the table is built. QPixmap needs a running GUI application,
    // which QTEST_MAIN has set up by then.
    QTest::addColumn<QPixmap>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparent");

    QTest::newRow("open folder") << BuiltinImages::openFolderIcon() << QSize(16, 13) << true;
    QTest::newRow("diskette") << BuiltinImages::diskIcon() << QSize(14, 14) << true;
    QTest::newRow("window icon") << BuiltinImages::windowIcon() << QSize(32, 32) << false;
    QTest::newRow("form icon") << BuiltinImages::formIcon() << QSize(32, 32) << false;
    // Must agree with the 100x100 that initialState expects in the four preview labels.
    QTest::newRow("placeholder") << BuiltinImages::placeholder() << QSize(100, 100) << false;
}

void TestForm::builtinPictures()
{
    QFETCH(QPixmap, picture);
    QFETCH(QSize, size);
    QFETCH(bool, transparent);

    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), size);
    // Tells whether the pixmap can hold transparency at all; it does not look at single pixels.
    // The two button icons need it, the others must be opaque.
    QCOMPARE(picture.hasAlphaChannel(), transparent);
}

// Creates the application object that widgets require and runs the tests. The moc output is
// included after it because a class with Q_OBJECT defined in a source file has no header through
// which its meta-object code could be built.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
