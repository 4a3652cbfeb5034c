#pragma once
// The back end's payload encoding and how a reply text is read, apart from the client so that it can be
// tested and fuzzed on its own. Parameters travel as Base64 of AES-256-CBC (PKCS#7) under the back end's
// key and IV, except in the plain modes. A reply is read as JSON first; only a text that is not JSON is
// decrypted (never in ZipReceive mode), and only a decrypted text that still does not parse gets the
// quote repair. Anything else is an unreadable reply: code 0.
#include <optional>
#include <string>
#include <string_view>

// How the parameters travel and how the reply is read: Default and ZipReceive send them encrypted,
// ZipSend and NoneEncode as plain JSON; a ZipReceive reply is never decrypted.
enum class PayloadMode { Default = 0, ZipSend = 1, ZipReceive = 2, NoneEncode = 3 };

// What a reply text amounts to: the code of its "result" and the text handed on.
struct ServerReply {
    int code = 0;
    std::string text;
    bool readable = false;  // the text is a JSON object
};

class ServerPayloadCipher {
  public:
    // key: 32 bytes, iv: 16 bytes; with other lengths nothing encrypts or decrypts.
    ServerPayloadCipher(std::string key, std::string iv) : m_key(std::move(key)), m_iv(std::move(iv)) {}
    bool Valid() const { return m_key.size() == 32 && m_iv.size() == 16; }

    std::optional<std::string> Encrypt(std::string_view text) const;
    std::optional<std::string> Decrypt(std::string_view text) const;
    ServerReply Read(std::string_view text, PayloadMode mode) const;

    // The repair of a decrypted text that does not parse: every backslash dropped, then "{ becomes {
    // and }" becomes }, which turns objects sent inside quoted strings into nested objects.
    static std::string Repair(std::string_view text);
    // The "result" member read through its text form as a 32-bit integer; 0 when missing or not one.
    static int ResultOf(std::string_view jsonObjectText);

  private:
    std::string m_key;
    std::string m_iv;
};
