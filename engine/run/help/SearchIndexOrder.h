#pragma once
// The help compiler indexes a word that some page's title holds twice: one
// entry for the pages whose title holds it, then one for the pages whose
// text holds it, the title's first. A help viewer's whole-word search takes
// the first entry it meets for the word and stops there, so a column named
// OrderedOn was found only on the page of the index whose name holds it,
// not on the pages that list the column. With each word's text entry first,
// a whole-word search finds every page that shows the word (a page names
// its object in its text as well as in its title); a search of titles only
// passes over text entries and still finds the title's.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace fendrake {

// Puts the text entry of each word of a full-text search index (the help
// file's "$FIftiMain", as the help compiler writes it) before its title
// entry, both in one leaf: the index gets new leaves and index nodes after
// its end, and its header points at them; the word locations stay where
// they are. Returns how many words were reordered. An index that needs no
// reordering, or that is not as the help compiler writes it, is left as it
// was and 0 returned.
std::size_t PutTextEntriesFirst(std::string& index);

// Orders the search index of the compiled help file helpFile so: reads it
// out with lister (the help file lister, "chmls"), stores it reordered in
// place of the compressed one and reads it back to check. When any step
// fails the help file is left as compiled and the log says why. The
// lister's work files go beside the help file.
void OrderSearchIndex(const std::filesystem::path& helpFile, const std::filesystem::path& lister,
                      std::chrono::milliseconds timeLimit);

}  // namespace fendrake
