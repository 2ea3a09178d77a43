#include "fuzz/fuzzsupport.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

// The image readers warn on stderr about every malformed header; millions of such lines
// would slow the fuzzer down and bury its own report. Fatal messages still abort.
void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(dropMessages);
    return 0;
}

void fuzzCheck(bool ok, const char *promise)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", promise);
    std::abort();
}
