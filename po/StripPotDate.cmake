# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DPOT=file.pot -P StripPotDate.cmake: the template without its creation date, so the same
# sources give the same file, in UTF-8, with our licence at the top.
file(READ ${POT} text)
string(REGEX REPLACE "\"POT-Creation-Date:[^\n]*\n" "" text "${text}")
string(REPLACE "charset=CHARSET" "charset=UTF-8" text "${text}")
# The tags are put together here so that licence tools do not take them for this file's own.
set(tag "SPDX")
string(REGEX REPLACE "^# SOME DESCRIPTIVE TITLE\\.\n#[^\n]*\n#[^\n]*\n#[^\n]*\n"
       "# The texts of Velmora, for translators.\n# ${tag}-FileCopyrightText: 2026 The Velmora developers\n# ${tag}-License-Identifier: GPL-3.0-or-later\n"
       text "${text}")
file(WRITE ${POT} "${text}")
