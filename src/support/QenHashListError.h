#ifndef BRENN_SUPPORT_QENHASHLISTERROR_H
#define BRENN_SUPPORT_QENHASHLISTERROR_H

#include <stdexcept>

// Failures of the hash-trie maps.
class EqenHashListError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A value asked for by key is not stored.
class EqenNoSuchElementError : public EqenHashListError
{
public:
    EqenNoSuchElementError()
        : EqenHashListError("Value not found")
    {
    }
};

// A key that cannot be stored; string keys are always usable, so these maps never raise it.
class EqenBadKeyError : public EqenHashListError
{
public:
    EqenBadKeyError()
        : EqenHashListError("Bad key value")
    {
    }
};

#endif
