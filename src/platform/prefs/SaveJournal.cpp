/*
 * Turns saves into checksummed binary records and back. append() builds a record in memory, fills
 * in its header last and writes it at end_, which moves only after a full write. read() walks a
 * file from its start and hands each slice to decode(), which parses the payload only after the
 * checksum matches. open() takes a lock that lasts as long as the descriptor and starts with end_
 * at 0, so saves already in the file must be read and stored before the first append.
 */
#include "platform/prefs/SaveJournal.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vl {

namespace {

// A record: magic, payload length, save number, checksum of the number and
// the payload, then the payload: the clear flag, the count of values and each
// value as key length, key, type (the index of PrefValue) and its bytes.
// Numbers are in the machine's own byte order: the file never leaves it.
constexpr std::uint32_t kMagic = 0x4a53'4c56;
// 4 bytes of magic, 4 of length, 8 of number and 8 of checksum, at offsets 0, 4, 8 and 16.
constexpr std::size_t kHeaderBytes = 24;
// A save larger than this is not a save of ours.
constexpr std::uint32_t kMostPayload = 256u << 20;

std::uint64_t checksum(std::uint64_t number, std::string_view payload) {
  std::uint64_t hash = 0xcbf2'9ce4'8422'2325;
  auto mix = [&](unsigned char byte) { hash = (hash ^ byte) * 0x100'0000'01b3; };
  // Mixing in the number as well makes a record with an altered number fail, not just one with
  // altered values.
  for (int i = 0; i < 8; ++i) mix(static_cast<unsigned char>(number >> (8 * i)));
  for (char c : payload) mix(static_cast<unsigned char>(c));
  return hash;
}

// The type of the argument sets how many bytes go out, so callers cast to a fixed width, and
// take() has to read with a type of the same size.
template <typename T>
void put(std::string& out, T value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

void putText(std::string& out, std::string_view text) {
  put(out, std::uint32_t(text.size()));
  out.append(text);
}

// Reads from the front of `in`, which it shortens; false when too short.
template <typename T>
bool take(std::string_view& in, T& value) {
  if (in.size() < sizeof value) return false;
  std::memcpy(&value, in.data(), sizeof value);
  in.remove_prefix(sizeof value);
  return true;
}

bool takeText(std::string_view& in, std::string& text) {
  std::uint32_t size = 0;
  if (!take(in, size) || in.size() < size) return false;
  text.assign(in.data(), size);
  in.remove_prefix(size);
  return true;
}

bool decodePayload(std::string_view in, PrefRecord& record) {
  std::uint8_t clear = 0;
  std::uint32_t count = 0;
  // Each value takes more than one byte, so a count above the bytes left is impossible; refusing
  // it here keeps reserve() from asking for a huge amount.
  if (!take(in, clear) || clear > 1 || !take(in, count) || count > in.size()) return false;
  record.clearAll = clear == 1;
  record.values.clear();
  record.values.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    PrefEntry entry;
    std::uint8_t type = 0;
    std::uint32_t bits = 0;
    if (!takeText(in, entry.key) || !take(in, type)) return false;
    // When the four bytes are missing, the test fails and the chain falls through to the last
    // else, which rejects the record.
    if (type == std::uint8_t(PrefType::Int) && take(in, bits)) {
      entry.value = std::bit_cast<std::int32_t>(bits);
    } else if (type == std::uint8_t(PrefType::Float) && take(in, bits)) {
      entry.value = std::bit_cast<float>(bits);
    } else if (type == std::uint8_t(PrefType::String)) {
      std::string text;
      if (!takeText(in, text)) return false;
      entry.value = std::move(text);
    } else {
      return false;
    }
    record.values.push_back(std::move(entry));
  }
  return in.empty();
}

}  // namespace

void applyRecord(const PrefRecord& record, std::vector<PrefEntry>& entries) {
  if (record.clearAll) entries.clear();
  for (const PrefEntry& value : record.values) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const PrefEntry& e) { return e.key == value.key; });
    if (it == entries.end())
      entries.push_back(value);
    else
      it->value = value.value;
  }
}

std::filesystem::path SaveJournal::pathFor(const std::filesystem::path& database) {
  return database.string() + "-saves";
}

bool SaveJournal::decode(std::string_view bytes, PrefRecord& record) {
  std::uint32_t magic = 0;
  std::uint32_t size = 0;
  std::uint64_t hash = 0;
  if (!take(bytes, magic) || magic != kMagic || !take(bytes, size) || !take(bytes, record.number) ||
      !take(bytes, hash) || bytes.size() < size)
    return false;
  const std::string_view payload = bytes.substr(0, size);
  return hash == checksum(record.number, payload) && decodePayload(payload, record);
}

std::vector<PrefRecord> SaveJournal::read(const std::filesystem::path& path, std::uint64_t after) {
  std::vector<PrefRecord> records;
  std::ifstream in(path, std::ios::binary);
  if (!in) return records;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string_view rest = bytes;
  std::uint64_t previous = 0;
  bool first = true;
  PrefRecord record;
  while (rest.size() >= kHeaderBytes) {
    std::uint32_t size = 0;
    std::memcpy(&size, rest.data() + 4, sizeof size);
    // The loop condition keeps this subtraction from wrapping. A length that runs past the end is
    // how a record cut short shows up.
    if (size > kMostPayload || rest.size() - kHeaderBytes < size) break;
    if (!decode(rest.substr(0, kHeaderBytes + size), record)) break;
    // After a rewind an old record can start right where the newest ends: for 8, 9, 3 the 3 is not
    // 10, so reading ends with 9. Records at or below `after` still count in this chain.
    if (!first && record.number != previous + 1) break;
    first = false;
    previous = record.number;
    if (record.number > after) records.push_back(record);
    rest.remove_prefix(kHeaderBytes + size);
  }
  return records;
}

std::unique_ptr<SaveJournal> SaveJournal::open(const std::filesystem::path& path, std::string& reason, bool& taken) {
  taken = false;
  // No O_TRUNC: the file may hold saves not yet in the database, or be in use by a copy that has
  // the lock.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = "opening " + path.filename().string() + ": " + std::strerror(errno);
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    taken = errno == EWOULDBLOCK;
    reason = "locking " + path.filename().string() + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<SaveJournal>(new SaveJournal(path, fd));
}

SaveJournal::~SaveJournal() { ::close(fd_); }

bool SaveJournal::append(std::uint64_t number, bool clearAll, const std::vector<PrefWrite>& values,
                         std::string& written, std::string& reason) {
  // The header goes in front once the payload's length and checksum are known.
  written.assign(kHeaderBytes, '\0');
  put(written, std::uint8_t(clearAll ? 1 : 0));
  put(written, std::uint32_t(values.size()));
  for (const auto& [key, value] : values) {
    putText(written, key);
    put(written, std::uint8_t(value->index()));
    // This `number` hides the parameter only within the if chain; the checksum below uses the
    // save's number.
    if (const auto* number = std::get_if<std::int32_t>(value))
      put(written, std::bit_cast<std::uint32_t>(*number));
    else if (const auto* real = std::get_if<float>(value))
      put(written, std::bit_cast<std::uint32_t>(*real));
    else
      putText(written, std::get<std::string>(*value));
  }
  const std::string_view payload = std::string_view(written).substr(kHeaderBytes);
  // read() stops at a longer record, so writing one would lose it and every save behind it. The
  // limit also lets the length fit in 32 bits.
  if (payload.size() > kMostPayload) {
    reason = "a save of more than 256 MiB";
    return false;
  }
  const std::uint32_t size = std::uint32_t(payload.size());
  const std::uint64_t hash = checksum(number, payload);
  std::memcpy(written.data(), &kMagic, 4);
  std::memcpy(written.data() + 4, &size, 4);
  std::memcpy(written.data() + 8, &number, 8);
  std::memcpy(written.data() + 16, &hash, 8);

  const ssize_t n = pwrite(fd_, written.data(), written.size(), off_t(end_));
  // After a failed or short write end_ stays put, so the next append overwrites the partial
  // record.
  if (n != ssize_t(written.size())) {
    reason = n < 0 ? std::strerror(errno) : "the disk took only part of it";
    return false;
  }
  end_ += written.size();
  return true;
}

bool SaveJournal::clear() {
  if (ftruncate(fd_, 0) != 0) return false;
  end_ = 0;
  return true;
}

// The descriptor stays open, and with it the lock, until the destructor closes it.
void SaveJournal::remove() { ::unlink(path_.c_str()); }

}  // namespace vl
