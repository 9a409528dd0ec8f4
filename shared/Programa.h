// Which of the two programs a shared window serves: each has its own catalogue, file groups
// and a few rules of its own.
#pragma once

namespace shared {

enum class Programa { Editor, Conversor };

} // namespace shared
