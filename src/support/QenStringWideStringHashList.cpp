#include "support/QenStringWideStringHashList.h"

#include "support/QenHashListError.h"

bool TqenStringWideStringHashList::TryGetValue(const std::string& key, std::string& value) const
{
    const std::string* found = FindValue(key);
    value = found ? *found : std::string();
    return found != nullptr;
}

std::string TqenStringWideStringHashList::GetValue(const std::string& key) const
{
    const std::string* found = FindValue(key);
    if (found)
        return *found;
    if (!IgnoreMissing())
        throw EqenNoSuchElementError();
    return {};
}

void TqenStringWideStringHashList::SetValue(const std::string& key, const std::string& value)
{
    Store(key, value);
}

std::string TqenStringWideStringHashList::Extract(const std::string& key)
{
    std::string value;
    Take(key, &value);
    return value;
}
