#pragma once

// The program's name, as its windows and boxes are titled.
inline constexpr char kAppTitle[] = "Tessora";
