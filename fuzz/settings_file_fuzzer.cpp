// Loading the settings file. The first input byte chooses how the rest becomes the file: as
// it is (odd), or encrypted under the program's key (even), so the text inside is reached.
// A file that loads saves and loads again to a fixed point.
#include "cipher/endecrypt_error.h"
#include "framework/file_exception.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/settings_crypt.h"
#include "platform/utf.h"
#include "settings/settings_file.h"

namespace {

bool TryLoad(const std::string& path, CSettings& settings) {
    try {
        SettingsFile::Load(Platform::ToUtf16(path), settings);
        return true;
    } catch (const SettingsFile::CFormatError&) {
    } catch (const CFileException&) {
    } catch (_tagENDECRYPTERROR) {
    }
    return false;
}

CSettings SaveAndLoad(const CSettings& settings) {
    const std::string path = Fuzz::ScratchPath("saved.dat");
    Fuzz::RemoveTree(path);
    SettingsFile::Save(Platform::ToUtf16(path), settings);
    CSettings loaded;
    Fuzz::Check(TryLoad(path, loaded), "saved settings do not load");
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Fuzz::Bytes content(data + 1, data + size);
    if ((data[0] & 1) == 0) content = Fuzz::EncryptSettingsContent(content);
    const std::string path = Fuzz::ScratchPath("settings.dat");
    Fuzz::WriteFile(path, content.data(), content.size());

    CSettings settings;
    if (!TryLoad(path, settings)) {
        Fuzz::Check(settings == CSettings(), "a refused settings file changed the settings");
        return 0;
    }
    const CSettings once = SaveAndLoad(settings);
    Fuzz::Check(SaveAndLoad(once) == once, "saved settings do not load back to themselves");
    return 0;
}
