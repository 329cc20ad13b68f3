// The exchange codecs' use of libxml2: a parsed document that frees itself, element
// look-ups by local name, and a writer into memory.
//
// Parsing never touches the network or loads outside entities or DTDs, whatever the
// file asks for, and refuses a document that declares an entity: with no entity to
// expand, the tree grows only in proportion to the bytes read, so the callers' cap on
// a file's size caps what a parse allocates. An error gives libxml2's message with its
// line; whatever libxml2 says during a parse is collected there, never printed. Elements are
// matched by their local name, whatever their namespace, so that files written with or without the
// format's namespace read alike. The writer remembers its first failure and `finish`
// reports it.
#pragma once

#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <string>
#include <string_view>
#include <vector>

class xml_doc {
  public:
    xml_doc() = default;
    ~xml_doc();
    xml_doc(const xml_doc&) = delete;
    xml_doc& operator=(const xml_doc&) = delete;

    // Parses the bytes (UTF-8, or UTF-16 with its byte-order mark). False with the
    // reason in `error` when they are no well-formed XML document.
    bool parse(std::string_view bytes, std::string& error);
    xmlNode* root() const;

  private:
    xmlDoc* doc_ = nullptr;
};

// The element's local name is `name`.
bool xml_is(const xmlNode* node, const char* name);
// The first child element of that name, or null.
xmlNode* xml_child(const xmlNode* parent, const char* name);
// Every child element of that name, in document order.
std::vector<xmlNode*> xml_children(const xmlNode* parent, const char* name);
// The text of the element (UTF-8) without leading and trailing white space; "" for null.
std::string xml_text(const xmlNode* node);
// The text of the first child of that name; "" when there is none.
std::string xml_child_text(const xmlNode* parent, const char* name);
// The value of an attribute without a namespace; false when there is none.
bool xml_attribute(const xmlNode* node, const char* name, std::string& value);

class xml_writer {
  public:
    xml_writer();
    ~xml_writer();
    xml_writer(const xml_writer&) = delete;
    xml_writer& operator=(const xml_writer&) = delete;

    void start(const char* name);
    void attribute(const char* name, const std::string& value);
    // <name>text</name>; an empty text gives an empty element.
    void element(const char* name, const std::string& text);
    // Text inside the element started last.
    void text(const std::string& value);
    // <name>text</name> with the quotation marks of the text as they are (XML allows
    // them raw in text; some simulators' readers expect them so); &, < and > escaped.
    void element_quotes_raw(const char* name, const std::string& text);
    void end();
    // Ends the document; false when any step failed.
    bool finish(std::string& out);

  private:
    void check(int rc);
    xmlBuffer* buffer_ = nullptr;
    xmlTextWriter* writer_ = nullptr;
    bool ok_ = false;
};
