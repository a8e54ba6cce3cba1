#include "support/BuiltInMessages.h"

#include "support/MsgArray.h"
#include "support/StrUtils.h"

#include <cstddef>

extern const char BuiltInMessagesData[];
extern const std::size_t BuiltInMessagesDataSize;

std::string_view BuiltInMessagesText()
{
    return std::string_view(BuiltInMessagesData, BuiltInMessagesDataSize);
}

void LoadBuiltInMessages(TMsgArray& messages)
{
    messages.SetMessagesArray(SplitLines(BuiltInMessagesText()));
    messages.Loaded();
}
