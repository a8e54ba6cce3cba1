#ifndef BRENN_SUPPORT_TYPEKIND_H
#define BRENN_SUPPORT_TYPEKIND_H

#include <cstdint>

// Property-type classification shared by the persistence component, the property handlers and
// the translator. Ordinals are stored by nothing but kept stable for readability in tests.
enum class TTypeKind : uint8_t {
    tkUnknown = 0,
    tkInteger = 1,
    tkChar = 2,
    tkEnumeration = 3,
    tkFloat = 4,
    tkString = 5,
    tkSet = 6,
    tkClass = 7,
    tkMethod = 8,
    tkWChar = 9,
    tkLString = 10,
    tkWString = 11,
    tkVariant = 12,
    tkArray = 13,
    tkRecord = 14,
    tkInterface = 15,
    tkInt64 = 16,
};

// True for tkInteger and tkInt64; never fails.
inline bool IsIntegerKind(TTypeKind kind)
{
    return kind == TTypeKind::tkInteger || kind == TTypeKind::tkInt64;
}

// True for the kinds stored as text (char, enumeration, strings, class, variant); never fails.
inline bool IsTextKind(TTypeKind kind)
{
    switch (kind) {
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkString:
    case TTypeKind::tkClass:
    case TTypeKind::tkWChar:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkVariant:
        return true;
    default:
        return false;
    }
}

#endif
