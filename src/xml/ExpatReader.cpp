#include "ExpatReader.h"

#include "FileOpening.h"

#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>


namespace vt {
namespace {

// expat checks each attribute declared with a default value (or as an ID)
// against all such earlier ones of its element, so their number costs time in
// its square; a track file needs none.
constexpr int kMostAttributeDeclarations = 10'000;

// Windows-1252, which track files written on Windows often declare and expat
// does not know by itself: 0x80-0x9F differ from Latin-1.
constexpr int kCp1252High[32] = {
    0x20AC, -1,     0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, -1,     0x017D, -1,
    -1,     0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, -1,     0x017E, 0x0178,
};

bool equalsIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if ((*a | 0x20) != (*b | 0x20))
            return false;
    return *a == *b;
}

int XMLCALL unknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    if (!equalsIgnoringCase(name, "windows-1252") && !equalsIgnoringCase(name, "cp1252"))
        return XML_STATUS_ERROR;
    for (int i = 0; i < 256; ++i)
        info->map[i] = (i >= 0x80 && i < 0xA0) ? kCp1252High[i - 0x80] : i;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// Whether the start tag expat is reporting ends in "/>", read back from the
// parser's buffer in the document's own encoding (one byte, or UTF-16).
bool isEmptyElementTag(XML_Parser parser)
{
    int offset = 0;
    int size = 0;
    const char* context = XML_GetInputContext(parser, &offset, &size);
    const int length = XML_GetCurrentByteCount(parser);
    if (!context || length <= 0 || offset + length > size)
        return false;
    const std::string_view tag(context + offset, std::size_t(length));
    using namespace std::string_view_literals;
    return tag.ends_with("/>"sv) || tag.ends_with("/\0>\0"sv) || tag.ends_with("\0/\0>"sv);
}

class Session {
public:
    explicit Session(const XmlEvents& owner)
        : owner_(owner)
        , parser_(XML_ParserCreate(nullptr))
    {
        XML_SetUserData(parser_, this);
        owner_.lineOf = &Session::lineOf;
        owner_.reader = this;
        XML_SetElementHandler(parser_, &Session::startElement, &Session::endElement);
        XML_SetCharacterDataHandler(parser_, &Session::characters);
        XML_SetCdataSectionHandler(parser_, &Session::startCdata, &Session::endCdata);
        XML_SetCommentHandler(parser_, &Session::comment);
        XML_SetProcessingInstructionHandler(parser_, &Session::instruction);
        XML_SetStartDoctypeDeclHandler(parser_, &Session::doctype);
        XML_SetAttlistDeclHandler(parser_, &Session::attributeDeclaration);
        XML_SetUnknownEncodingHandler(parser_, &unknownEncoding, nullptr);
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    }
    ~Session()
    {
        owner_.lineOf = nullptr;
        XML_ParserFree(parser_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Feeds one piece; false after a well-formedness error (reported in problem()).
    bool feed(const char* data, std::size_t size, bool last)
    {
        fed_ += size;
        while (size > 0 || last) {
            const int piece = int(std::min<std::size_t>(size, 1 << 30));
            const bool final = last && std::size_t(piece) == size;
            if (XML_Parse(parser_, data, piece, final) != XML_STATUS_OK) {
                noteError();
                return false;
            }
            data += piece;
            size -= std::size_t(piece);
            if (final)
                break;
        }
        return true;
    }

    // Room for the next piece inside the parser; null when memory runs out.
    char* buffer(std::size_t size) { return static_cast<char*>(XML_GetBuffer(parser_, int(size))); }

    // Parses what was read into buffer(); false after a well-formedness error.
    bool parseBuffer(std::size_t size, bool last)
    {
        fed_ += size;
        if (XML_ParseBuffer(parser_, int(size), last) == XML_STATUS_OK)
            return true;
        noteError();
        return false;
    }

    ScanProblem problem() const { return problem_; }

    // Bytes fed that expat keeps for a token it has not seen the end of. It
    // reads such a token again from its start with every piece fed.
    std::size_t unfinished() const
    {
        const XML_Index at = XML_GetCurrentByteIndex(parser_);
        return at < 0 || std::size_t(at) > fed_ ? 0 : fed_ - std::size_t(at);
    }

private:
    void noteError()
    {
        const bool refused = XML_GetErrorCode(parser_) == XML_ERROR_ABORTED && !refusal_.empty();
        problem_.kind = refused ? ScanProblem::Kind::Refused : ScanProblem::Kind::NotWellFormed;
        problem_.message = refused ? refusal_ : XML_ErrorString(XML_GetErrorCode(parser_));
        problem_.line = XML_GetCurrentLineNumber(parser_);
        problem_.column = XML_GetCurrentColumnNumber(parser_) + 1;
        problem_.emptyDocument = fed_ == 0;
        problem_.anyElement = anyElement_;
        endText(true);
    }

    static Session& of(void* user) { return *static_cast<Session*>(user); }
    static unsigned long lineOf(const void* session)
    {
        return XML_GetCurrentLineNumber(static_cast<const Session*>(session)->parser_);
    }

    // Markup ends a text part.
    void endText(bool cut = false)
    {
        if (!inText_)
            return;
        inText_ = false;
        if (owner_.onTextEnd)
            owner_.onTextEnd(cut);
    }

    static void XMLCALL startElement(void* user, const XML_Char* name, const XML_Char** attributes)
    {
        Session& s = of(user);
        s.endText();
        s.anyElement_ = true;
        const bool empty = isEmptyElementTag(s.parser_);
        if (s.owner_.onElement) {
            // Measured only for a reader that asks: the KML reader does not.
            s.attributes_.clear();
            for (const XML_Char** a = attributes; *a; a += 2)
                s.attributes_.push_back({a[0], a[1]});
            s.owner_.onElement(XmlElement{name, empty, s.attributes_});
        }
        if (s.owner_.onStartTag && !empty)
            s.owner_.onStartTag(name);
    }
    static void XMLCALL endElement(void* user, const XML_Char* name)
    {
        Session& s = of(user);
        s.endText();
        if (s.owner_.onEndTag)
            s.owner_.onEndTag(name);
    }
    static void XMLCALL characters(void* user, const XML_Char* data, int length)
    {
        Session& s = of(user);
        s.inText_ = true;
        if (s.owner_.onText)
            s.owner_.onText(std::string_view(data, std::size_t(length)), s.inCdata_);
    }
    static void XMLCALL startCdata(void* user)
    {
        Session& s = of(user);
        s.endText();
        s.inCdata_ = true;
    }
    static void XMLCALL endCdata(void* user)
    {
        Session& s = of(user);
        s.endText();
        s.inCdata_ = false;
    }
    static void XMLCALL comment(void* user, const XML_Char*) { of(user).endText(); }
    static void XMLCALL instruction(void* user, const XML_Char*, const XML_Char*) { of(user).endText(); }
    static void XMLCALL attributeDeclaration(
        void* user, const XML_Char*, const XML_Char*, const XML_Char* type, const XML_Char* byDefault, int)
    {
        Session& s = of(user);
        if (!byDefault && std::strcmp(type, "ID") != 0)
            return;
        if (++s.attributeDeclarations_ > kMostAttributeDeclarations && s.refusal_.empty()) {
            s.refusal_ = "its document type declares more than 10,000 attribute defaults";
            XML_StopParser(s.parser_, XML_FALSE);
        }
    }
    static void XMLCALL doctype(void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        of(user).endText();
    }

    const XmlEvents& owner_;
    XML_Parser parser_;
    bool inText_ = false; // a piece of text came since the last markup
    std::vector<XmlAttribute> attributes_;
    bool inCdata_ = false;
    bool anyElement_ = false;
    std::size_t fed_ = 0;
    int attributeDeclarations_ = 0;
    std::string refusal_; // why the scan was stopped, by a limit of ours
    ScanProblem problem_;
};

} // namespace

ScanProblem expatScanText(std::string_view document, const XmlEvents& events)
{
    Session session(events);
    session.feed(document.data(), document.size(), true);
    return session.problem();
}

ScanProblem expatScanFile(int fd, const XmlEvents& events)
{
    Session session(events);
    // The file is read straight into the parser's own buffer. A token longer
    // than a piece is read again from its start with each piece, so the next
    // piece is at least as long as what is pending: the rereads add up to no
    // more than twice the token, not its square.
    static constexpr std::size_t kChunk = 1 << 20;
    static constexpr std::size_t kLargestChunk = 1 << 30;
    std::size_t chunk = kChunk;
    for (;;) {
        char* const buffer = session.buffer(chunk);
        if (!buffer)
            return unreadableProblem(ENOMEM);
        const long length = readFully(fd, buffer, chunk);
        if (length < 0)
            return unreadableProblem(errno);
        const std::size_t got = std::size_t(length);
        const bool last = got < chunk;
        if (!session.parseBuffer(got, last) || last)
            return session.problem();
        chunk = std::clamp(session.unfinished(), kChunk, kLargestChunk);
    }
}

} // namespace vt
