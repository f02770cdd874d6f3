// A system-exclusive or text payload: a byte buffer of fixed capacity with a running checksum.
#pragma once

namespace tonwell {

class MIDISystemExclusive {
public:
    // An owned, empty buffer of `capacity` bytes.
    explicit MIDISystemExclusive(int capacity = 384);
    // A view over the caller's buffer, which it keeps owning.
    MIDISystemExclusive(unsigned char* buffer, int capacity);
    // Copies always own their bytes.
    MIDISystemExclusive(const MIDISystemExclusive& o);
    MIDISystemExclusive& operator=(const MIDISystemExclusive& o);
    ~MIDISystemExclusive();

    // Forgets the bytes and the checksum.
    void Clear() {
        length = 0;
        checksum = 0;
    }
    void ClearChecksum() { checksum = 0; }
    // Appends a byte while below capacity and adds it to the checksum.
    void PutByte(unsigned char b);
    void PutEXC() { PutByte(0xF0); }
    void PutEOX() { PutByte(0xF7); }
    // Appends up to `n` bytes.
    void PutBytes(const unsigned char* data, int n);

    int GetLength() const { return length; }
    int GetCapacity() const { return capacity; }
    bool IsFull() const { return length >= capacity; }
    unsigned char GetByte(int i) const { return i >= 0 && i < length ? buffer[i] : 0; }
    const unsigned char* GetBuf() const { return buffer; }
    unsigned char GetChecksum() const { return static_cast<unsigned char>(checksum & 0x7F); }
    // Same bytes (capacity and checksum aside).
    bool operator==(const MIDISystemExclusive& o) const;

private:
    void CopyFrom(const MIDISystemExclusive& o);

    unsigned char* buffer = nullptr;  // the bytes
    int capacity = 0;                 // bytes the buffer holds at most
    int length = 0;                   // bytes held
    unsigned checksum = 0;            // running sum of the bytes held
    bool owned = true;                // the buffer is ours to free
};

}  // namespace tonwell
