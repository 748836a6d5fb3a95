#include "platform/fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>
#include <QtDebug>

namespace vg {

namespace {

struct NamedFamily {
    const char* name;
    const char* family;
    QFont::Weight weight;
};

// The files behind these families are listed in this folder's CMakeLists.txt. Where a face has a
// family of its own ("Roboto Black", "Lora SemiBold"), the name maps onto that family; otherwise
// the weight selects the face inside the shared family.
constexpr NamedFamily kFamilies[] = {
    {"roboto", "Roboto", QFont::Normal},
    {"roboto_lite", "Roboto Light", QFont::Normal},
    {"roboto_light", "Roboto Light", QFont::Normal},
    {"roboto_bl", "Roboto Black", QFont::Normal},
    {"roboto_slab_bl", "Roboto Slab Black", QFont::Normal},
    {"ubuntu", "Ubuntu", QFont::Normal},
    {"dangrek", "Dangrek", QFont::Normal},
    {"dancing", "Dancing Script", QFont::Normal},
    {"digital", "DSEG7 Classic", QFont::Normal},
    {"kalam", "Kalam", QFont::Normal},
    {"lora_bold", "Lora", QFont::Bold},
    {"lora_semi_bold", "Lora SemiBold", QFont::Normal},
    {"lora_variable", "Lora", QFont::Normal},
    {"lato_bold", "Lato", QFont::Bold},
};

const NamedFamily* find(const QString& name) {
    for (const NamedFamily& f : kFamilies) {
        if (name == QLatin1String(f.name))
            return &f;
    }
    return nullptr;
}

} // namespace

bool registerFonts() {
    static bool done = false;
    static bool ok = true;
    if (done)
        return ok;
    done = true;

    int files = 0;
    QDirIterator it(QStringLiteral(":/vg_fonts"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        // The files are bundled uncompressed (this folder's CMakeLists.txt), so the font database
        // is handed the resource's own bytes, which live as long as the program, and keeps only
        // a reference to them: no copy of every file on the heap, and only the parts of a file
        // that are read become resident.
        const QResource resource(path);
        const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
                                    ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                              qsizetype(resource.size()))
                                    : resource.uncompressedData();
        if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0) {
            qWarning().noquote() << "fonts: cannot load" << path;
            ok = false;
        }
    }
    if (files == 0) {
        qWarning() << "fonts: no bundled fonts";
        ok = false;
    }
    for (const NamedFamily& f : kFamilies)
        QFont::insertSubstitution(QLatin1String(f.name), QLatin1String(f.family));
    return ok;
}

QString fontFamilyFor(const QString& name) {
    const NamedFamily* f = find(name);
    return f ? QLatin1String(f->family) : name;
}

QFont namedFont(const QString& name) {
    const NamedFamily* f = find(name);
    if (!f)
        return QFont(name);
    QFont font(QLatin1String(f->family));
    font.setWeight(f->weight);
    return font;
}

} // namespace vg
