// Result codes, flags, creation info and callback types shared by the sound layer's calls.
#pragma once

#include <cstdint>

// Callbacks need no special calling convention on this platform.
#define F_CALLBACK

// Every call answers one of these; only FMOD_OK means it did what was asked.
enum FMOD_RESULT {
    FMOD_OK = 0,
    FMOD_ERR_FILE_BAD,        // the bank file exists but could not be loaded
    FMOD_ERR_FILE_NOTFOUND,   // the bank file does not exist
    FMOD_ERR_FORMAT,          // the data is not a Standard MIDI File, or the PCM format is not supported
    FMOD_ERR_INITIALIZED,     // init was called twice
    FMOD_ERR_INVALID_HANDLE,  // the channel ended, was stopped or was stolen
    FMOD_ERR_INVALID_PARAM,   // a null pointer, a missing creation info or a value out of range
    FMOD_ERR_MEMORY,          // the command queue to the mixing thread is full (nobody mixes)
    FMOD_ERR_OUTPUT_INIT,     // the audio device could not be opened
    FMOD_ERR_UNINITIALIZED,   // the system was not initialised
    FMOD_ERR_UNSUPPORTED,     // a mode or call this layer does not offer
};

// Bits of a sound's mode.
using FMOD_MODE = unsigned int;
constexpr FMOD_MODE FMOD_DEFAULT = 0x0;
constexpr FMOD_MODE FMOD_LOOP_OFF = 0x1;      // play once (the only loop mode offered)
constexpr FMOD_MODE FMOD_2D = 0x8;            // no 3D positioning (always the case here)
constexpr FMOD_MODE FMOD_SOFTWARE = 0x40;     // software mixing (always the case here)
constexpr FMOD_MODE FMOD_OPENUSER = 0x400;    // a stream fed by the read callback
constexpr FMOD_MODE FMOD_OPENMEMORY = 0x800;  // the data pointer holds the file's bytes
constexpr FMOD_MODE FMOD_NONBLOCKING =
    0x10000;  // the bank loads in the background; the first play waits for it

// Flags of System::init.
using FMOD_INITFLAGS = unsigned int;
constexpr FMOD_INITFLAGS FMOD_INIT_NORMAL = 0x0;
// Our own flag: no audio device; the caller pulls samples with System::mix. The environment variable
// MELVARIN_AUDIO=offline selects the same for a plain init.
constexpr FMOD_INITFLAGS FMOD_INIT_OFFLINE = 0x80000000;

// Units of positions.
using FMOD_TIMEUNIT = unsigned int;
constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_MS = 0x1;   // milliseconds
constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_PCM = 0x2;  // frames of the sound's own rate

// Sample formats of user streams.
enum FMOD_SOUND_FORMAT {
    FMOD_SOUND_FORMAT_NONE = 0,
    FMOD_SOUND_FORMAT_PCM16 = 2,  // signed 16-bit, native byte order
};

// Sound types a caller may suggest.
enum FMOD_SOUND_TYPE {
    FMOD_SOUND_TYPE_UNKNOWN = 0,
    FMOD_SOUND_TYPE_MIDI = 10,  // a Standard MIDI File
};

// DSP effect types.
enum FMOD_DSP_TYPE {
    FMOD_DSP_TYPE_UNKNOWN = 0,
    FMOD_DSP_TYPE_PITCHSHIFT = 11,
};

// Channel choice for System::playSound.
enum FMOD_CHANNELINDEX {
    FMOD_CHANNEL_FREE = -1,  // a free channel, or the oldest one when all are busy
};

// The sound as the callbacks see it: cast it to FMOD::Sound*.
struct FMOD_SOUND;

// Fills data with datalen bytes of PCM; called on the mixing thread. Any result but FMOD_OK ends the stream.
typedef FMOD_RESULT(F_CALLBACK* FMOD_SOUND_PCMREADCALLBACK)(FMOD_SOUND* sound, void* data,
                                                            unsigned int datalen);

// Moves the read position to position (in postype units); called on the mixing thread.
typedef FMOD_RESULT(F_CALLBACK* FMOD_SOUND_PCMSETPOSCALLBACK)(FMOD_SOUND* sound, int subsound,
                                                              unsigned int position, FMOD_TIMEUNIT postype);

// Extra information for createSound and createStream; zero what you do not set.
struct FMOD_CREATESOUNDEXINFO {
    int cbsize;                                  // size of this record as the caller knows it; must be set
    unsigned int length;                         // bytes of MIDI data, or bytes a stream plays in all
    int numchannels;                             // stream: 1 (mono) or 2 (stereo)
    int defaultfrequency;                        // stream: frames per second the PCM plays at
    FMOD_SOUND_FORMAT format;                    // stream: FMOD_SOUND_FORMAT_PCM16
    unsigned int decodebuffersize;               // stream: accepted and unused (reads come in small chunks)
    FMOD_SOUND_PCMREADCALLBACK pcmreadcallback;  // stream: delivers PCM
    FMOD_SOUND_PCMSETPOSCALLBACK pcmsetposcallback;  // stream: told position 0 before each play's first read
    const char* dlsname;                             // MIDI: path of the SF2 or DLS bank that renders it
    void* userdata;                                  // handed back by Sound::getUserData
    FMOD_SOUND_TYPE suggestedsoundtype;              // MIDI or unknown; the data decides
};

namespace FMOD {
class System;
class Sound;
class Channel;
class DSP;
class DSPConnection;
}  // namespace FMOD
