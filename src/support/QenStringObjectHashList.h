#ifndef BRENN_SUPPORT_QENSTRINGOBJECTHASHLIST_H
#define BRENN_SUPPORT_QENSTRINGOBJECTHASHLIST_H

#include "support/QenStringHashListBase.h"

#include <cstdint>
#include <string>
#include <utility>

// A map from string to an object: by default an integer (the message table's line index); a
// std::unique_ptr makes the map own the objects, a plain pointer leaves them with the caller.
// Case-sensitive unless told otherwise.
template <typename TObject = intptr_t> class TqenStringObjectHashList : public TqenStringHashListBase<TObject>
{
public:
    // True and the stored object in `object`; false and a default-constructed `object` (nil)
    // when the key is missing.
    bool TryGetObject(const std::string& key, TObject& object) const
    {
        const TObject* found = this->FindValue(key);
        object = found ? *found : TObject();
        return found != nullptr;
    }

    // The stored object for in-place use (also for objects that cannot be copied); nullptr when
    // the key is missing.
    TObject* FindObject(const std::string& key) const { return this->FindValue(key); }

    // Replaces any entry of `key` (destroying its object) by `object`. Never fails.
    void SetObject(const std::string& key, TObject object) { this->Store(key, std::move(object)); }

    // Removes the entry and destroys its object; nothing when the key is missing.
    void Remove(const std::string& key) { this->Take(key); }
};

#endif
