/*
 * Wraps libxml2 for reading an XML tree and for writing a document into memory. On the way in,
 * parse points both the parser context and libxml2's error handlers at one watch on its stack, and
 * keeps the tree only when the whole document was accepted. The look-ups then walk nodes that
 * belong to the xml_doc, so a node pointer is dead once that object is destroyed or parses again,
 * while strings are trimmed copies. On the way out, calls follow document order and end with
 * finish; after the first failure the later steps do nothing.
 */
#include "planner/exchange/xml.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

const char* to_chars(const xmlChar* s) {
    return reinterpret_cast<const char*>(s);
}
const xmlChar* to_xml(const char* s) {
    return reinterpret_cast<const xmlChar*>(s);
}

std::string trimmed(std::string_view s) {
    const char* blanks = " \t\r\n";
    std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return "";
    std::size_t last = s.find_last_not_of(blanks);
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

xml_doc::~xml_doc() {
    if (doc_ != nullptr) xmlFreeDoc(doc_);
}

namespace {

// What the parse saw besides the document: an entity declaration, and the first
// message libxml2 gave outside the parser context (a character-set conversion, say).
struct parse_watch {
    bool entity = false;
    std::string message;
};

// A flight plan never needs an entity of its own, and entities are the one way a small
// document becomes a huge tree: the first declaration stops the parse.
void refuse_entity(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    // The context reaches this callback as its user data, and its _private must already hold the
    // watch, so parse sets it before reading.
    auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
    static_cast<parse_watch*>(ctxt->_private)->entity = true;
    xmlStopParser(ctxt);
}

void collect_structured(void* data, xmlErrorPtr e) {
    auto* watch = static_cast<parse_watch*>(data);
    // Only the first message is kept, as later ones are often mere consequences of it.
    if (watch->message.empty() && e != nullptr && e->message != nullptr)
        watch->message = trimmed(e->message);
}

// Text beyond 255 characters is cut. A message that is blank after trimming leaves the watch
// empty, so the next one still gets its chance.
void collect_generic(void* data, const char* format, ...) {
    auto* watch = static_cast<parse_watch*>(data);
    if (!watch->message.empty() || format == nullptr) return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    watch->message = trimmed(text);
}

// libxml2's error handlers turned to the watch for one parse, and back after it, so that
// nothing it says reaches the terminal.
class error_capture {
  public:
    // The initialisers read the current handlers before the body replaces them; the order matters,
    // or the destructor would restore our own.
    explicit error_capture(parse_watch& watch)
        : structured_(xmlStructuredError),
          structured_context_(xmlStructuredErrorContext),
          generic_(xmlGenericError),
          generic_context_(xmlGenericErrorContext) {
        // The address of the watch is registered, so it must outlive this object. In parse it is
        // declared first and therefore destroyed last.
        xmlSetStructuredErrorFunc(&watch, collect_structured);
        xmlSetGenericErrorFunc(&watch, collect_generic);
    }
    ~error_capture() {
        xmlSetStructuredErrorFunc(structured_context_, structured_);
        xmlSetGenericErrorFunc(generic_context_, generic_);
    }
    // A copy would put the saved handlers back a second time, perhaps in the middle of another
    // capture.
    error_capture(const error_capture&) = delete;
    error_capture& operator=(const error_capture&) = delete;

  private:
    xmlStructuredErrorFunc structured_;
    void* structured_context_;
    xmlGenericErrorFunc generic_;
    void* generic_context_;
};

}  // namespace

bool xml_doc::parse(std::string_view bytes, std::string& error) {
    // An earlier tree goes first, even if this parse then fails, so nodes taken from root() before
    // the call must not be used after it.
    if (doc_ != nullptr) xmlFreeDoc(doc_);
    doc_ = nullptr;
    // libxml2 takes the size as an int; this bound keeps the cast below from changing the value.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "File too large";
        return false;
    }
    parse_watch watch;
    error_capture capture(watch);
    xmlParserCtxt* ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr || ctxt->sax == nullptr) {
        if (ctxt != nullptr) xmlFreeParserCtxt(ctxt);
        error = "Out of memory reading the file";
        return false;
    }
    ctxt->_private = &watch;
    // The context has its own handler table, so this affects one parse only. The default handler
    // no longer runs, and the declaration is not stored.
    ctxt->sax->entityDecl = refuse_entity;
    // No network, no outside DTD or entity, no messages on stderr: the error is ours
    // to report.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    doc_ = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                             options);
    // Tested first, because stopping the parser can also leave the document incomplete, and the
    // real reason would be lost in the next branch.
    if (watch.entity) {
        error = "The file declares entities, which a flight plan never needs: refused";
    } else if (doc_ == nullptr || !ctxt->wellFormed) {
        // The error belongs to the context, so its text is copied before the context is freed. The
        // reason is taken from the context, then from the watch, then from a fixed phrase.
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        std::string what = e != nullptr && e->message != nullptr ? trimmed(e->message) : "";
        if (what.empty()) what = watch.message;
        if (what.empty()) what = "not well-formed";
        error = "Not well-formed XML";
        if (e != nullptr && e->line > 0) error += ", line " + std::to_string(e->line);
        error += ": " + what;
    } else {
        // Freeing the context does not free the tree, which doc_ goes on owning.
        xmlFreeParserCtxt(ctxt);
        return true;
    }
    // A refused parse may still have built part of a tree; dropping it makes root() return null
    // after each failure.
    if (doc_ != nullptr) xmlFreeDoc(doc_);
    doc_ = nullptr;
    xmlFreeParserCtxt(ctxt);
    return false;
}

xmlNode* xml_doc::root() const {
    return doc_ != nullptr ? xmlDocGetRootElement(doc_) : nullptr;
}

bool xml_is(const xmlNode* node, const char* name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE &&
           std::strcmp(to_chars(node->name), name) == 0;
}

// Only direct children are searched. Accepting a null parent lets calls be nested: a missing ICAO
// element simply yields an empty ICAOIdent.
xmlNode* xml_child(const xmlNode* parent, const char* name) {
    if (parent == nullptr) return nullptr;
    for (xmlNode* c = parent->children; c != nullptr; c = c->next)
        if (xml_is(c, name)) return c;
    return nullptr;
}

std::vector<xmlNode*> xml_children(const xmlNode* parent, const char* name) {
    std::vector<xmlNode*> found;
    if (parent == nullptr) return found;
    for (xmlNode* c = parent->children; c != nullptr; c = c->next)
        if (xml_is(c, name)) found.push_back(c);
    return found;
}

std::string xml_text(const xmlNode* node) {
    if (node == nullptr) return "";
    // The content includes the text of nested elements, and comes as a libxml2 allocation that
    // xmlFree must release.
    xmlChar* s = xmlNodeGetContent(node);
    if (s == nullptr) return "";
    std::string text = trimmed(to_chars(s));
    xmlFree(s);
    return text;
}

std::string xml_child_text(const xmlNode* parent, const char* name) {
    return xml_text(xml_child(parent, name));
}

bool xml_attribute(const xmlNode* node, const char* name, std::string& value) {
    xmlChar* s = xmlGetNoNsProp(node, to_xml(name));
    // On false, value keeps what it held. An attribute that is present but blank returns true with
    // an empty string.
    if (s == nullptr) return false;
    value = trimmed(to_chars(s));
    xmlFree(s);
    return true;
}

xml_writer::xml_writer() {
    buffer_ = xmlBufferCreate();
    if (buffer_ != nullptr) writer_ = xmlNewTextWriterMemory(buffer_, 0);
    ok_ = writer_ != nullptr;
    if (!ok_) return;
    check(xmlTextWriterSetIndent(writer_, 1));
    check(xmlTextWriterSetIndentString(writer_, to_xml("  ")));
    check(xmlTextWriterStartDocument(writer_, "1.0", "UTF-8", nullptr));
}

// The writer flushes into the buffer when freed, so it must go before the buffer. After finish it
// is already null.
xml_writer::~xml_writer() {
    if (writer_ != nullptr) xmlFreeTextWriter(writer_);
    if (buffer_ != nullptr) xmlBufferFree(buffer_);
}

// The writer calls return a negative number on failure. Nothing sets ok_ back to true, so one
// failure lasts.
void xml_writer::check(int rc) {
    if (rc < 0) ok_ = false;
}

void xml_writer::start(const char* name) {
    if (ok_) check(xmlTextWriterStartElement(writer_, to_xml(name)));
}

// Valid only straight after start, while the start tag is still open.
void xml_writer::attribute(const char* name, const std::string& value) {
    if (ok_) check(xmlTextWriterWriteAttribute(writer_, to_xml(name), to_xml(value.c_str())));
}

// Opens and closes its own element, so no end call belongs to it.
void xml_writer::element(const char* name, const std::string& text) {
    if (!ok_) return;
    check(xmlTextWriterStartElement(writer_, to_xml(name)));
    if (ok_ && !text.empty()) check(xmlTextWriterWriteString(writer_, to_xml(text.c_str())));
    // A full end tag even for an empty text: some readers take <a/> for a missing element.
    if (ok_) check(xmlTextWriterFullEndElement(writer_));
}

void xml_writer::text(const std::string& value) {
    if (ok_ && !value.empty()) check(xmlTextWriterWriteString(writer_, to_xml(value.c_str())));
}

void xml_writer::element_quotes_raw(const char* name, const std::string& text) {
    if (!ok_) return;
    std::string escaped;
    for (char c : text) {
        // Each source character is looked at once, so the ampersand of an added escape is not
        // escaped again. Bytes of a UTF-8 degree sign never equal these ASCII characters and pass
        // through.
        if (c == '&') {
            escaped += "&amp;";
        } else if (c == '<') {
            escaped += "&lt;";
        } else if (c == '>') {
            escaped += "&gt;";
        } else {
            escaped += c;
        }
    }
    check(xmlTextWriterStartElement(writer_, to_xml(name)));
    // The ordinary string call would escape the quotation marks, hence the raw one after escaping
    // by hand.
    if (ok_ && !escaped.empty()) check(xmlTextWriterWriteRaw(writer_, to_xml(escaped.c_str())));
    if (ok_) check(xmlTextWriterFullEndElement(writer_));
}

void xml_writer::end() {
    if (ok_) check(xmlTextWriterEndElement(writer_));
}

bool xml_writer::finish(std::string& out) {
    // This also closes elements still open.
    if (ok_) check(xmlTextWriterEndDocument(writer_));
    if (writer_ != nullptr) {
        xmlFreeTextWriter(writer_);  // flushes into the buffer
        writer_ = nullptr;
    }
    if (!ok_ || buffer_ == nullptr) return false;
    // Copied out because the destructor frees the buffer. On failure out is left as it was.
    out.assign(to_chars(xmlBufferContent(buffer_)),
               static_cast<std::size_t>(xmlBufferLength(buffer_)));
    return true;
}
