#include "support/DialogFilter.h"

#include "support/StrUtils.h"
#include "support/Utils.h"

namespace
{

std::string FullMask(const std::string& mask)
{
    return mask.find("*.") == std::string::npos ? "*." + mask : mask;
}

size_t PairCount(const std::vector<std::string>& pairs)
{
    return pairs.size() / 2;
}

// The chosen pair (1-based): the asked one when it exists, else the first.
size_t ChosenPair(const std::vector<std::string>& pairs, int filterIndex)
{
    if (filterIndex >= 1 && static_cast<size_t>(filterIndex) <= PairCount(pairs))
        return static_cast<size_t>(filterIndex);
    return 1;
}

} // namespace

std::string BuildDialogFilter(const std::vector<std::string>& pairs)
{
    std::string filter;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        std::string mask = FullMask(pairs[i + 1]);
        if (!filter.empty())
            filter += "|";
        filter += pairs[i] + " (" + mask + ")|" + mask;
    }
    return filter;
}

std::vector<std::string> BuildQtNameFilters(const std::vector<std::string>& pairs)
{
    std::vector<std::string> filters;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        filters.push_back(pairs[i] + " (" + ReplaceChar(FullMask(pairs[i + 1]), ';', ' ') + ")");
    }
    return filters;
}

std::string BuildQtDialogFilter(const std::vector<std::string>& pairs)
{
    return JoinStrings(BuildQtNameFilters(pairs), ";;", false);
}

TDialogFilterChoice ChooseDialogFilter(const std::vector<std::string>& pairs, int filterIndex)
{
    TDialogFilterChoice choice;
    choice.Filter = BuildDialogFilter(pairs);
    choice.QtNameFilters = BuildQtNameFilters(pairs);
    size_t pair = ChosenPair(pairs, filterIndex);
    choice.FilterIndex = static_cast<int>(pair);
    if (PairCount(pairs) >= 1)
        choice.DefaultExt = pairs[(pair - 1) * 2 + 1];
    return choice;
}

TDialogFilterChoice ChooseFilenameEditFilter(const std::vector<std::string>& pairs, int filterIndex)
{
    TDialogFilterChoice choice = ChooseDialogFilter(pairs, filterIndex);
    if (!choice.DefaultExt)
        return choice;
    const std::string mask = *choice.DefaultExt;
    if (mask.empty())
        choice.DefaultExt.reset();
    else if (mask.find("*.") != std::string::npos)
        choice.DefaultExt = ExtractToken(ExtractToken(mask, ";", 1, false).Text, ".", 2, false).Text;
    return choice;
}
