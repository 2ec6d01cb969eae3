// Writes the desktop entry an installation ships in share/applications:
// desktopgen <installed player path> <output file>
#include "media/file_type_table.h"
#include "options/desktop_entry.h"
#include "options/xdg_associations.h"

#include <QCoreApplication>

#include <fstream>
#include <iostream>

using namespace myravia;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Exit code 2 marks a usage error, and 1 marks a write failure.
    if (argc != 3) {
        std::cerr << "usage: desktopgen <installed player path> <output file>\n";
        return 2;
    }
    DesktopEntry::Fields fields;
    fields.program = argv[1];
    fields.icon = "myravia";
    // Each file type's description is mapped to its MIME types, and all are appended in table
    // order, duplicates included.
    for (const FileTypeTable::FileType& t : FileTypeTable::types())
        for (std::string& m : XdgAssociations::mimeTypesOf(t.description))
            fields.mimeTypes.push_back(std::move(m));
    // Binary and truncating, so the entry replaces any earlier file exactly, without newline
    // translation.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << DesktopEntry::text(fields);
    // Closing flushes the stream, so the check after it also catches a failed final write.
    out.close();
    if (!out) {
        std::cerr << "desktopgen: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
