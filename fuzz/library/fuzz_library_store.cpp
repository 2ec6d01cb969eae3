// Loads arbitrary bytes as a library store, then writes the tree back and
// reads that again: the second load must give the same bytes.
#include "library/library_store.h"
#include "library/library_tree.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    myravia::LibraryTree tree;
    tree.buildDefaultTree();
    myravia::LibraryStore::loadBytes(tree, data, size);
    const std::string saved = myravia::LibraryStore::serialize(tree);

    myravia::LibraryTree again;
    again.buildDefaultTree();
    myravia::LibraryStore::loadBytes(again, reinterpret_cast<const unsigned char*>(saved.data()),
                                     saved.size());
    if (myravia::LibraryStore::serialize(again) != saved) std::abort();
    return 0;
}
