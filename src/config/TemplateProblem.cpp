#include "config/TemplateProblem.h"

#include "support/SafeFormat.h"

std::string TemplateProblemText(std::string_view text, const TTemplateFault& fault, const TMsgLookup& msg)
{
    // Lines as the patcher splits them, so that the numbers match the file's.
    int number = 0;
    int firstBad = 0;
    bool anyRecord = false;
    for (const std::string& line : HexSplitLines(text)) {
        ++number;
        if (line.find_first_not_of(" \t") != std::string::npos) {
            if (HexIsRecord(line))
                anyRecord = true;
            else if (firstBad == 0)
                firstBad = number;
        }
    }
    if (firstBad != 0)
        return SafeFormat(LookupText(msg, "MsgTplNotHex"), { firstBad });
    if (!anyRecord)
        return LookupText(msg, "MsgTplEmpty");
    const std::string area = std::string(fault.Start) + "-" + std::string(fault.End);
    switch (fault.Error) {
    case THexPatchError::EndMarkerTooClose:
        return SafeFormat(LookupText(msg, "MsgTplSmallArea"), { area });
    case THexPatchError::FileEndsInBlock:
    case THexPatchError::NonDataRecord:
    case THexPatchError::MalformedRecord:
        return SafeFormat(LookupText(msg, "MsgTplBadArea"), { area });
    case THexPatchError::None:
    case THexPatchError::StartMarkerMissing:
    case THexPatchError::EndMarkerMissing:
        break;
    }
    return SafeFormat(LookupText(msg, "MsgTplNoArea"), { area });
}
