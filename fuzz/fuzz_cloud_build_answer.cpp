// Answers of the cloud build service, as the build tool reads them: the builds in progress of an item
// status answer, the judging of a build answer and the end of a build.
#include "FuzzMakeRules.h"

#include <QVariant>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzMakeRules::initialize(argc, argv, R"(
    function check(text) {
        var answer;
        try { answer = JSON.parse(text); } catch (e) { return ""; }
        var builds = Rules.buildsInProgress(answer);
        if (!Array.isArray(builds))
            return "builds not a list";
        for (var i = 0; i < builds.length; ++i) {
            if (builds[i].status === "success" || builds[i].status === "failed")
                return "a finished build in progress";
            if (typeof builds[i].platform !== "string")
                return "a build without platform";
        }
        var judged = Rules.judgeBuildAnswer(answer, 0, "");
        if (["sent", "error", "unknown"].indexOf(judged.result) < 0)
            return "an answer judged as " + judged.result;
        if (judged.result !== "sent" && typeof judged.message !== "string")
            return "a failure without message";
        if (answer && typeof answer === "object")
            Rules.buildComplete(answer.statusInfo);
        for (var j = 0; j < builds.length; ++j)
            Rules.remainingTimeText(builds[j].estimatedTimeRemaining);
        return "";
    })");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QVariant problem;
    if (!QMetaObject::invokeMethod(
            FuzzMakeRules::rulesObject(), "check", Q_RETURN_ARG(QVariant, problem), Q_ARG(QVariant, text)))
        FuzzMakeRules::fail("cloud_build_answer", "check not callable");
    if (!problem.toString().isEmpty())
        FuzzMakeRules::fail("cloud_build_answer", qPrintable(problem.toString()));
    return 0;
}
