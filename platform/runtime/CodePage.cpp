// The portable part of the code-page unit (see CodePage.h): searching ANSI texts by whole characters.
#include "CodePage.h"

namespace rt {

std::size_t FindLastOfAnsi(std::string_view Text, std::string_view Chars, LeadBytePredicate IsLead)
{
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (IsLead && IsLead(static_cast<unsigned char>(Text[i])) && i + 1 < Text.size())
            ++i;  // the character's second byte is never a delimiter
        else if (Chars.find(Text[i]) != std::string_view::npos)
            found = i;
    }
    return found;
}

}  // namespace rt
