/*
 * Hands XML text to DataXML::setSource and reads it back through the static accessors, so every
 * test works on one shared document that a later setSource replaces and reset() removes. A text
 * that does not parse is reported when the document is used: the broken texts are set outside the
 * throw checks, and the ConfigError is expected from xml() and config(). Once a document is
 * loaded, a missing element reads as an empty node instead of an error.
 */
#include "engine/core/DataXML.h"

#include "tests/support/CleanEngineTest.h"

#include <gmock/gmock.h>

#include <functional>

namespace engine::core {
namespace {

using ::testing::HasSubstr;

class DataXMLTest : public test::CleanEngineTest {};

// Calls f for every node under (and including) node.
void walk(const pugi::xml_node& node, const std::function<void(const pugi::xml_node&)>& f) {
    // The node comes before its children, and a node without children ends the recursion.
    f(node);
    for (const auto& child : node.children()) walk(child, f);
}

TEST_F(DataXMLTest, readsTheConfigurationElements) {
    DataXML::setSource(fixture("config-small.xml"));
    EXPECT_STREQ(DataXML::xml().document_element().name(), "difGame");
    EXPECT_STREQ(DataXML::config().name(), "config");
    EXPECT_STREQ(DataXML::getConfig("gameName").attribute("name").as_string(), "fixture game");
    // The first child of that name is meant.
    EXPECT_EQ(DataXML::getConfig("gameSize").attribute("nativeWidth").as_int(), 1024);
    EXPECT_STREQ(DataXML::presetGameVars().name(), "gameVars");
    EXPECT_EQ(std::distance(DataXML::presetGameVars().children("gameVar").begin(),
                            DataXML::presetGameVars().children("gameVar").end()),
              3);
}

TEST_F(DataXMLTest, missingElementsAndAttributesReadAsEmpty) {
    DataXML::setSource(fixture("config-small.xml"));
    // This element is absent altogether, so the next line reads an attribute of an empty node,
    // which pugixml allows and answers with an empty text.
    EXPECT_TRUE(DataXML::getConfig("overlayMenu").empty());
    EXPECT_STREQ(DataXML::getConfig("overlayMenu").attribute("enabled").as_string(), "");
    // Here the element exists and only its attribute is missing. Both cases give "", so a caller
    // that must tell them apart has to ask empty().
    EXPECT_FALSE(DataXML::getConfig("initialTransition").empty());
    EXPECT_STREQ(DataXML::getConfig("initialTransition").attribute("value").as_string(), "");
    EXPECT_STREQ(DataXML::getConfig("skipPreloader").attribute("varName").as_string(), "");

    DataXML::setSource("<difGame><menu/></difGame>");
    EXPECT_TRUE(DataXML::config().empty());
    EXPECT_TRUE(DataXML::getConfig("gameName").empty());
    EXPECT_TRUE(DataXML::presetGameVars().empty());
    // A missing number reads as 0, the same as a written 0.
    EXPECT_EQ(DataXML::getConfig("gameSize").attribute("nativeWidth").as_double(), 0);
}

TEST_F(DataXMLTest, commentsAndWhiteSpaceBetweenElementsAreDropped) {
    DataXML::setSource(fixture("config-small.xml"));
    int others = 0;
    walk(DataXML::xml().document_element(), [&](const pugi::xml_node& n) {
        if (n.type() != pugi::node_element) ++others;
    });
    EXPECT_EQ(others, 0);
    // A comment or white space node kept in front would be the first child and have no name.
    EXPECT_STREQ(DataXML::config().first_child().name(), "gameName");
}

TEST_F(DataXMLTest, aNewSourceReplacesTheDocument) {
    DataXML::setSource("<difGame><config><gameName name=\"one\"/></config></difGame>");
    EXPECT_STREQ(DataXML::getConfig("gameName").attribute("name").as_string(), "one");
    DataXML::setSource("<difGame><config><gameName name=\"two\"/></config></difGame>");
    EXPECT_STREQ(DataXML::getConfig("gameName").attribute("name").as_string(), "two");
}

TEST_F(DataXMLTest, textThatIsNoXmlRaisesAConfigErrorWithItsPlace) {
    DataXML::setSource(fixture("config-broken.xml"));
    try {
        // FAIL() leaves the test by returning, so the catch below sees nothing but what xml()
        // throws.
        DataXML::xml();
        FAIL() << "no ConfigError";
    } catch (const ConfigError& e) {
        EXPECT_THAT(e.what(), HasSubstr("not valid XML (line 4, column"));
        EXPECT_THAT(e.what(), HasSubstr("Start-end tags mismatch"));
    }
    EXPECT_THROW(DataXML::config(), ConfigError) << "every later use fails the same way";

    // No content, bare text, an unclosed element and a wrong end tag must each fail on their own,
    // after the failure before them.
    for (const char* text : {"", "just text", "<difGame>", "<a></b>"}) {
        DataXML::setSource(text);
        EXPECT_THROW(DataXML::xml(), ConfigError) << '"' << text << '"';
    }
}

TEST_F(DataXMLTest, withoutASourceThereIsNoDocument) {
    // Nothing is set yet, so this also needs the fixture to start without a document from an
    // earlier test.
    EXPECT_THROW(DataXML::xml(), ConfigError);
    DataXML::setSource("<difGame/>");
    EXPECT_NO_THROW(DataXML::xml());
    DataXML::reset();
    EXPECT_THROW(DataXML::getConfig("gameName"), ConfigError);
}

} // namespace
} // namespace engine::core
