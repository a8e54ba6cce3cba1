#ifndef BRENN_SUPPORT_BUILTINMESSAGES_H
#define BRENN_SUPPORT_BUILTINMESSAGES_H

#include <string_view>

class TMsgArray;

// The message table's lines as built into the program (data/messages.txt).
// Never empty in a correct build.
std::string_view BuiltInMessagesText();

// Fills `messages` with the built-in lines. Never fails.
void LoadBuiltInMessages(TMsgArray& messages);

#endif
