// The default font, as the rest of the kit sees it.
#pragma once

namespace kit {

bool textStart();  // find and open the font; logs the font file, or its absence
void textStop();

}  // namespace kit
