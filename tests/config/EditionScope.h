#ifndef BRENN_TESTS_CONFIG_EDITIONSCOPE_H
#define BRENN_TESTS_CONFIG_EDITIONSCOPE_H

#include "config/Tables.h"

#include <cstdint>

// Sets the process edition for one scope and puts the previous one back at its end.
class TEditionScope
{
public:
    explicit TEditionScope(uint8_t edition)
        : FSaved(CurrentEdition)
    {
        CurrentEdition = edition;
    }
    ~TEditionScope() { CurrentEdition = FSaved; }
    TEditionScope(const TEditionScope&) = delete;
    TEditionScope& operator=(const TEditionScope&) = delete;

private:
    uint8_t FSaved;
};

#endif
