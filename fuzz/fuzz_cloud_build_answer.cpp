// Answers of the cloud build service, as the build tool reads them: the builds in progress of an item
// status answer, the judging of a build answer, the end of a build and the status records; the same
// text read as an app description by the analysis and the build request.
#include "FuzzMakeRules.h"

#include <QVariant>

#include <cstdint>

// Runs each input as text through a script function, `check`, that is handed over once at start-up
// and calls the `Rules` functions in turn. The builds found in the answer are fed on to the
// remaining-time text, and the status records to the percent text, so one input goes through
// several rules in a row. `check` gives back an empty string when every rule held, or a phrase
// naming the first one broken, which the C++ side turns into a failure.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Text that is no JSON passes at once. The input `null` does parse, so `buildsInProgress` and
    // `judgeBuildAnswer` must cope with it; the later steps read members of the answer and are
    // skipped for it. `typeof null` is "object", hence the extra truth test in those guards.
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
        if (answer && typeof answer === "object") {
            var records = Rules.statusRecords(answer.statusInfo, answer.appBuildId);
            for (var k = 0; k < records.length; ++k) {
                if (typeof records[k].message1 !== "string" || typeof records[k].statusText !== "string")
                    return "a status record without text";
                Rules.percentText(records[k].progress);
            }
            // An answer read as an app description and as TLS errors must not break the views' rules.
            var analysis = Rules.analysisRecords({ appJson: answer, platforms: [ "android", "ios", "uwp32" ],
                                                   token: "t", email: "e", itemId: "i" });
            if (!Array.isArray(analysis) || typeof Rules.canProceed(analysis) !== "boolean")
                return "analysis not a list";
            Rules.buildRequestFields({ appJson: answer, platforms: [ "android", "ios", "macos", "win64", "uwparm" ],
                                       androidSign: true, macSign: true, windowsSign: true, uwpSign: true });
            if (typeof Rules.certificateText(answer) !== "string")
                return "certificate text not a text";
        }
        return "";
    })");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The explicit length keeps zero bytes in the text; invalid UTF-8 becomes replacement
    // characters instead of ending the input.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QVariant problem;
    // The call finds `check` by name at run time and passes its argument and result as QVariant,
    // so a renamed function or changed parameter list shows up only here, as a false return.
    if (!QMetaObject::invokeMethod(
            FuzzMakeRules::rulesObject(), "check", Q_RETURN_ARG(QVariant, problem), Q_ARG(QVariant, text)))
        FuzzMakeRules::fail("cloud_build_answer", "check not callable");
    if (!problem.toString().isEmpty())
        FuzzMakeRules::fail("cloud_build_answer", qPrintable(problem.toString()));
    return 0;
}
