// The beep through waveOut.
#include "wingdi/wingdi_beep.h"

#include "wingdi/wingdi_windows.h"

#include <mmsystem.h>

namespace {

constexpr int kRate = 22050;
constexpr int kHertz = 800;
constexpr std::int16_t kLoudness = 6000;

}  // namespace

bool WingdiBeep::beep() {
    if (closed_ || device_ != nullptr) return false;
    // Built on the first beep and kept for later ones: 22050 * 250 / 1000 gives 5512 samples. The
    // device reads them from this buffer while it plays, so tone_ must not change until settle()
    // has closed it.
    if (tone_.empty()) tone_ = squareTone(kHertz, kRate, kRate * static_cast<int>(kMilliseconds) / 1000, kLoudness);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = kRate * 2;
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    // On the heap because the system uses the header after beep() returns; settle() deletes it.
    auto* header = new WAVEHDR{};
    header->lpData = reinterpret_cast<LPSTR>(tone_.data());
    header->dwBufferLength = static_cast<DWORD>(tone_.size() * sizeof(std::int16_t));
    if (waveOutPrepareHeader(device, header, sizeof *header) != MMSYSERR_NOERROR ||
        waveOutWrite(device, header, sizeof *header) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(device, header, sizeof *header);
        waveOutClose(device);
        delete header;
        return false;
    }
    device_ = device;
    header_ = header;
    return true;
}

bool WingdiBeep::settle() {
    if (device_ == nullptr) return false;
    auto* header = static_cast<WAVEHDR*>(header_);
    // Once closed_ is set, a tone still sounding is cut off instead of waited for.
    if (!closed_ && (header->dwFlags & WHDR_DONE) == 0) return true;
    HWAVEOUT device = static_cast<HWAVEOUT>(device_);
    // The reset takes back a buffer still playing, which could not be unprepared otherwise.
    waveOutReset(device);
    waveOutUnprepareHeader(device, header, sizeof *header);
    waveOutClose(device);
    delete header;
    device_ = header_ = nullptr;
    return false;
}

void WingdiBeep::close() {
    // Set before settle(), which would otherwise leave an unfinished tone and its device open.
    closed_ = true;
    settle();
}
