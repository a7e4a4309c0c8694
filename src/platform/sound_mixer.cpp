// The sound card's mixer over ALSA's simple mixer: its elements, their volumes and switches on each side.
#include "platform/sound_mixer.h"

#include <alsa/asoundlib.h>

#include <utility>
#include <vector>

#include "platform/driver_library.h"

namespace platform {

namespace {

// libasound is loaded at run time, as for the wave devices: without it there is no mixer, not a crash.
struct AlsaMixerApi {
    DriverLibrary library;
    // Set once the library is loaded and the whole table below is resolved. OpenAlsaMixer tests it
    // before calling through any pointer, since a partly filled table still holds nulls.
    bool ok = false;

    // Taking each type from ALSA's own declaration keeps the signatures in step with the header
    // without linking against the library.
    decltype(&snd_mixer_open) open = nullptr;
    decltype(&snd_mixer_attach) attach = nullptr;
    decltype(&snd_mixer_selem_register) registerSimple = nullptr;
    decltype(&snd_mixer_load) load = nullptr;
    decltype(&snd_mixer_close) close = nullptr;
    decltype(&snd_mixer_first_elem) firstElem = nullptr;
    decltype(&snd_mixer_elem_next) nextElem = nullptr;
    decltype(&snd_mixer_selem_is_active) isActive = nullptr;
    decltype(&snd_mixer_selem_get_name) name = nullptr;
    decltype(&snd_mixer_selem_get_index) index = nullptr;
    decltype(&snd_mixer_selem_has_playback_volume) hasPlaybackVolume = nullptr;
    decltype(&snd_mixer_selem_has_capture_volume) hasCaptureVolume = nullptr;
    decltype(&snd_mixer_selem_has_playback_switch) hasPlaybackSwitch = nullptr;
    decltype(&snd_mixer_selem_has_capture_switch) hasCaptureSwitch = nullptr;
    decltype(&snd_mixer_selem_get_playback_volume_range) playbackRange = nullptr;
    decltype(&snd_mixer_selem_get_capture_volume_range) captureRange = nullptr;
    decltype(&snd_mixer_selem_get_playback_volume) playbackVolume = nullptr;
    decltype(&snd_mixer_selem_get_capture_volume) captureVolume = nullptr;
    decltype(&snd_mixer_selem_set_playback_volume_all) setPlaybackVolume = nullptr;
    decltype(&snd_mixer_selem_set_capture_volume_all) setCaptureVolume = nullptr;
    decltype(&snd_mixer_selem_get_playback_switch) playbackSwitch = nullptr;
    decltype(&snd_mixer_selem_get_capture_switch) captureSwitch = nullptr;
    decltype(&snd_mixer_selem_set_playback_switch_all) setPlaybackSwitch = nullptr;
    decltype(&snd_mixer_selem_set_capture_switch_all) setCaptureSwitch = nullptr;
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
};

// ALSA writes its own diagnostics to standard error; a missing card is a normal state here.
void SilentAlsaErrorHandler(const char*, int, const char*, int, const char*, ...) {}

// The table is built on the first call, and the static's initialisation makes concurrent first
// calls wait for one result. It is deliberately left undeleted, so the function pointers stay
// valid for mixers closed during program exit.
AlsaMixerApi& Alsa() {
    static AlsaMixerApi* api = [] {
        auto* loaded = new AlsaMixerApi;
        // A failed load is remembered: later calls get the same object with ok still false, and
        // the load is not tried again.
        if (!loaded->library.Load("libasound.so.2")) return loaded;
        bool all = true;
        // Resolve stands left of && so that each symbol is looked up even after an earlier one
        // failed; the other way round, the first miss would skip the rest.
        auto resolve = [&](const char* symbol, auto& out) { all = loaded->library.Resolve(symbol, out) && all; };
        resolve("snd_mixer_open", loaded->open);
        resolve("snd_mixer_attach", loaded->attach);
        resolve("snd_mixer_selem_register", loaded->registerSimple);
        resolve("snd_mixer_load", loaded->load);
        resolve("snd_mixer_close", loaded->close);
        resolve("snd_mixer_first_elem", loaded->firstElem);
        resolve("snd_mixer_elem_next", loaded->nextElem);
        resolve("snd_mixer_selem_is_active", loaded->isActive);
        resolve("snd_mixer_selem_get_name", loaded->name);
        resolve("snd_mixer_selem_get_index", loaded->index);
        resolve("snd_mixer_selem_has_playback_volume", loaded->hasPlaybackVolume);
        resolve("snd_mixer_selem_has_capture_volume", loaded->hasCaptureVolume);
        resolve("snd_mixer_selem_has_playback_switch", loaded->hasPlaybackSwitch);
        resolve("snd_mixer_selem_has_capture_switch", loaded->hasCaptureSwitch);
        resolve("snd_mixer_selem_get_playback_volume_range", loaded->playbackRange);
        resolve("snd_mixer_selem_get_capture_volume_range", loaded->captureRange);
        resolve("snd_mixer_selem_get_playback_volume", loaded->playbackVolume);
        resolve("snd_mixer_selem_get_capture_volume", loaded->captureVolume);
        resolve("snd_mixer_selem_set_playback_volume_all", loaded->setPlaybackVolume);
        resolve("snd_mixer_selem_set_capture_volume_all", loaded->setCaptureVolume);
        resolve("snd_mixer_selem_get_playback_switch", loaded->playbackSwitch);
        resolve("snd_mixer_selem_get_capture_switch", loaded->captureSwitch);
        resolve("snd_mixer_selem_set_playback_switch_all", loaded->setPlaybackSwitch);
        resolve("snd_mixer_selem_set_capture_switch_all", loaded->setCaptureSwitch);
        resolve("snd_lib_error_set_handler", loaded->setErrorHandler);
        // This must come before the handler is installed, because setErrorHandler itself may be
        // one of the pointers left null.
        if (!all) return loaded;
        loaded->setErrorHandler(&SilentAlsaErrorHandler);
        loaded->ok = true;
        return loaded;
    }();
    return *api;
}

// The first channel ALSA reports values of; mono elements answer for it too.
constexpr snd_mixer_selem_channel_id_t kFirstChannel = SND_MIXER_SCHN_FRONT_LEFT;

// Owns one loaded mixer handle and a list of its elements taken at construction. The public calls
// turn an element number into a pointer through At, then pick the capture or playback function by
// side.
class AlsaSoundMixer : public SoundMixer {
public:
    AlsaSoundMixer(AlsaMixerApi& alsa, snd_mixer_t* mixer) : m_Alsa(alsa), m_Mixer(mixer) {
        // Inactive elements are left out, so numbers are positions in m_Elements and have no gaps:
        // if the second of three elements is inactive, the first and third become 0 and 1.
        for (snd_mixer_elem_t* e = alsa.firstElem(mixer); e; e = alsa.nextElem(e)) {
            if (alsa.isActive(e)) m_Elements.push_back(e);
        }
    }
    // Closing the handle also frees its elements, so the pointers in m_Elements end with it.
    ~AlsaSoundMixer() override { m_Alsa.close(m_Mixer); }

    int ElementCount() const override { return static_cast<int>(m_Elements.size()); }

    // Index 0 gives the bare name and higher ones a suffix, so two elements called "Line" read as
    // "Line" and "Line,1". A number out of range gives an empty string.
    std::string ElementName(int element) const override {
        snd_mixer_elem_t* e = At(element);
        if (!e) return {};
        std::string name = m_Alsa.name(e);
        if (const unsigned index = m_Alsa.index(e); index > 0) name += "," + std::to_string(index);
        return name;
    }

    bool HasVolume(int element, MixerSide side) const override {
        snd_mixer_elem_t* e = At(element);
        if (!e) return false;
        return side == MixerSide::Capture ? m_Alsa.hasCaptureVolume(e) != 0 : m_Alsa.hasPlaybackVolume(e) != 0;
    }

    bool HasSwitch(int element, MixerSide side) const override {
        snd_mixer_elem_t* e = At(element);
        if (!e) return false;
        return side == MixerSide::Capture ? m_Alsa.hasCaptureSwitch(e) != 0 : m_Alsa.hasPlaybackSwitch(e) != 0;
    }

    // HasVolume also rejects a number out of range, so the pointer fetched after it is not null.
    // The volume and switch calls below rely on the same order. When the check fails, the bounds
    // are left as the caller set them.
    bool VolumeRange(int element, MixerSide side, long& minimum, long& maximum) const override {
        if (!HasVolume(element, side)) return false;
        snd_mixer_elem_t* e = At(element);
        const int error = side == MixerSide::Capture ? m_Alsa.captureRange(e, &minimum, &maximum)
                                                     : m_Alsa.playbackRange(e, &minimum, &maximum);
        return error == 0;
    }

    // Reads one channel as the value for the whole side, so a left and right set differently
    // elsewhere show up here as the left one.
    bool GetVolume(int element, MixerSide side, long& value) const override {
        if (!HasVolume(element, side)) return false;
        snd_mixer_elem_t* e = At(element);
        const int error = side == MixerSide::Capture ? m_Alsa.captureVolume(e, kFirstChannel, &value)
                                                     : m_Alsa.playbackVolume(e, kFirstChannel, &value);
        return error == 0;
    }

    // The value goes to ALSA as given, in the raw units that VolumeRange reports; nothing here
    // scales or clamps it.
    bool SetVolume(int element, MixerSide side, long value) override {
        if (!HasVolume(element, side)) return false;
        snd_mixer_elem_t* e = At(element);
        const int error =
            side == MixerSide::Capture ? m_Alsa.setCaptureVolume(e, value) : m_Alsa.setPlaybackVolume(e, value);
        return error >= 0;
    }

    bool GetSwitch(int element, MixerSide side, bool& on) const override {
        if (!HasSwitch(element, side)) return false;
        snd_mixer_elem_t* e = At(element);
        // ALSA reports a switch through an int, so it is read into a local and turned into a bool
        // afterwards.
        int value = 0;
        const int error = side == MixerSide::Capture ? m_Alsa.captureSwitch(e, kFirstChannel, &value)
                                                     : m_Alsa.playbackSwitch(e, kFirstChannel, &value);
        // This is assigned before the error is looked at, so `on` has a meaning for the caller
        // just when the call returns true.
        on = value != 0;
        return error == 0;
    }

    bool SetSwitch(int element, MixerSide side, bool on) override {
        if (!HasSwitch(element, side)) return false;
        snd_mixer_elem_t* e = At(element);
        const int error = side == MixerSide::Capture ? m_Alsa.setCaptureSwitch(e, on ? 1 : 0)
                                                     : m_Alsa.setPlaybackSwitch(e, on ? 1 : 0);
        return error >= 0;
    }

private:
    // Maps a number to its element, or null when out of range: with three elements 0 to 2 are
    // found, while -1 and 3 give null. The sign is tested before the cast, which would turn -1
    // into a huge index.
    snd_mixer_elem_t* At(int element) const {
        return element >= 0 && element < ElementCount() ? m_Elements[static_cast<size_t>(element)] : nullptr;
    }

    AlsaMixerApi& m_Alsa;
    // Owned: closed by the destructor.
    snd_mixer_t* m_Mixer;
    // Borrowed from m_Mixer, not freed one by one.
    std::vector<snd_mixer_elem_t*> m_Elements;
};

// ALSA wants these steps in order: open an empty mixer, attach the card, register the simple
// element class, then load the elements. The || chain stops at the first failure, and the handle,
// which exists from the open onwards, is closed before null is returned.
std::unique_ptr<SoundMixer> OpenAlsaMixer(const std::string& device) {
    AlsaMixerApi& alsa = Alsa();
    if (!alsa.ok || device.empty()) return nullptr;
    snd_mixer_t* mixer = nullptr;
    if (alsa.open(&mixer, 0) < 0) return nullptr;
    if (alsa.attach(mixer, device.c_str()) < 0 || alsa.registerSimple(mixer, nullptr, nullptr) < 0 ||
        alsa.load(mixer) < 0) {
        alsa.close(mixer);
        return nullptr;
    }
    // From here the object closes the handle. Its constructor walks the elements, so the load has
    // to be done by now.
    return std::make_unique<AlsaSoundMixer>(alsa, mixer);
}

// Holds the one replaceable opener that OpenSoundMixer and SetSoundMixerOpener share. There is no
// lock around it, so it should be set before other threads open mixers.
SoundMixerOpener& Opener() {
    static SoundMixerOpener opener;
    return opener;
}

}  // namespace

std::unique_ptr<SoundMixer> OpenSoundMixer(const std::string& device) {
    // An installed opener gets the name unchecked, even an empty one, and its answer is final: a
    // null from it does not fall back to ALSA.
    if (Opener()) return Opener()(device);
    return OpenAlsaMixer(device);
}

// Affects later opens; mixers already handed out keep working as they were.
void SetSoundMixerOpener(SoundMixerOpener opener) { Opener() = std::move(opener); }

}  // namespace platform
