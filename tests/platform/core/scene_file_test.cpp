/*
 * Checks how scene and template files become objects, and which errors a faulty file gives. Tests
 * write JSON into a World, load it, and then either follow the resulting pointers and field values
 * or compare the error text. References are written as paths or names in the file and have to end
 * up as pointers to the right objects, also after a template or a scene object is copied. A
 * template file has to be written before the scene that names it is loaded. Faulty input is
 * reported with the file and the place inside it, and the scene is not activated.
 */
#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"
#include "platform/core/scene_file.h"

using coretest::Linker;
using coretest::Receiver;
using coretest::World;

TEST(SceneFile, FieldsOfEveryKindAndReferencesAnywhereInTheFileAreSet) {
    World world;
    // The template is known by its file name, "piece", while the object inside it is called
    // "Piece". The check on the name further down tells the two apart.
    world.Write("templates/piece.json", R"({ "object": { "name": "Piece" } })");
    // The linker comes first and points at objects defined after it.
    world.Load(R"({ "objects": [
      { "name": "Hub", "components": [ { "type": "Linker",
          "Target": "Far/Near", "Peer": "Far", "Items": ["Far", "./Child", "Hub/Child"],
          "Levels": [ { "Moves": 12, "Words": ["a", "b"] }, { "Moves": 20 } ],
          "Tint": "#ff800080", "Offset": [1, 2.5], "Argument": { "object": "Far" },
          "OnEvent": [ { "target": "Far", "operation": "Take", "argument": 4 } ],
          "Piece": "piece" } ],
        "children": [ { "name": "Child", "position": [10, 20, 3], "rotation": 45, "tag": "Card" } ] },
      { "name": "Far", "components": [ { "type": "Receiver" } ],
        "children": [ { "name": "Near", "active": false } ] }
    ] })");
    // Far and its children come later in the file than Hub, so a correct pointer here shows that
    // references are resolved after the objects have been created.
    Linker* linker = world.Find("Hub")->GetComponent<Linker>();
    platform::Object* far = world.Find("Far");
    EXPECT_EQ(linker->Target, world.Find("Far/Near"));
    // Peer is written as the path of an object but holds a component, so loading looks up the
    // Receiver on Far.
    EXPECT_EQ(linker->Peer, far->GetComponent<Receiver>());
    // "./Child" starts at the object that owns the component and "Hub/Child" starts at a root.
    // Both lead to the same child, which is therefore listed twice.
    EXPECT_EQ(linker->Items, (std::vector<platform::Object*>{far, world.Find("Hub/Child"),
                                                             world.Find("Hub/Child")}));
    ASSERT_EQ(linker->Levels.size(), 2u);
    EXPECT_EQ(linker->Levels[0].Moves, 12);
    EXPECT_EQ(linker->Levels[0].Words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(linker->Levels[1].Moves, 20);
    EXPECT_EQ(platform::FieldTraits<platform::Color>::Format(linker->Tint), "#ff800080");
    // The file gives two numbers only, and z stays 0.
    EXPECT_EQ(linker->Offset, (platform::Vec3{1, 2.5f, 0}));
    EXPECT_EQ(std::get<platform::Object*>(linker->Argument), far);
    ASSERT_NE(linker->Piece, nullptr);
    EXPECT_EQ(linker->Piece->name(), "piece");
    platform::Object* child = world.Find("Hub/Child");
    EXPECT_EQ(child->localPosition(), (platform::Vec3{10, 20, 3}));
    EXPECT_EQ(child->tag(), "Card");
    // Near is switched off and is still found by its path.
    EXPECT_FALSE(world.Find("Far/Near")->activeSelf());

    // The binding carries the argument 4 and calls Take on Far, so Total goes from 0 to 4.
    linker->Fire();
    EXPECT_EQ(far->GetComponent<Receiver>()->Total, 4) << "the binding calls its target";
}

TEST(SceneFile, ACopyRemapsReferencesInsideItAndKeepsThoseOutside) {
    World world;
    world.Write("templates/card.json", R"({ "object": { "name": "Card",
        "components": [ { "type": "Linker", "Target": "Card/Face", "Peer": "Card/Face",
                          "OnEvent": [ { "target": "Card/Face", "operation": "Ping" } ] } ],
        "children": [ { "name": "Face", "components": [ { "type": "Receiver", "Total": 3 } ] } ] } })");
    world.Load(
        R"({ "objects": [ { "name": "Board" }, { "name": "Outside", "components": [ { "type": "Receiver" } ] } ] })");
    // The template is looked up by its file name among the assets that the runtime holds.
    const auto* card = world.runtime().assets().Find<platform::Template>("card");
    ASSERT_NE(card, nullptr);

    // The copy is placed under Board, so from here on its face is looked up from the copy itself
    // and not by the template's path "Card/Face".
    platform::Object* copy = world.runtime().Instantiate(card->root(), world.Find("Board"));
    Linker* linker = copy->GetComponent<Linker>();
    EXPECT_EQ(linker->Target, copy->Find("Face"));
    EXPECT_EQ(linker->Peer, copy->Find("Face")->GetComponent<Receiver>());
    EXPECT_EQ(linker->Peer->Total, 3) << "field values are copied";
    ASSERT_EQ(linker->OnEvent.size(), 1u);
    // The target inside a binding is remapped as well, not only the fields that hold a reference
    // directly.
    EXPECT_EQ(linker->OnEvent[0].target, copy->Find("Face"));

    // A copy of a scene object: a reference outside the copied tree stays as it was.
    linker->Items = {world.Find("Outside"), copy->Find("Face")};
    // Items now mixes an object outside the copied tree with one inside it, so a single list has
    // to keep its first entry and remap its second.
    platform::Object* second = world.runtime().Instantiate(*copy, world.Find("Board"));
    Linker* secondLinker = second->GetComponent<Linker>();
    EXPECT_EQ(secondLinker->Items,
              (std::vector<platform::Object*>{world.Find("Outside"), second->Find("Face")}));
    EXPECT_EQ(secondLinker->Target, second->Find("Face"));
    // Pointing at the first copy's face would mean that the reference was copied without being
    // remapped.
    EXPECT_NE(secondLinker->Target, copy->Find("Face"));
    EXPECT_EQ(world.Find("Board")->childCount(), 2u);
}

TEST(SceneFile, EveryFaultNamesTheFileAndThePlace) {
    struct Case {
        const char* what;
        const char* json;
        const char* expected;  // the whole first line of the error text
    };
    const Case cases[] = {
        {"not JSON", "{ \"objects\": [\n  { \"name\": \"A\", }\n] }",
         "scenes/test.json: line 2, column 18: not valid JSON: syntax error while parsing object "
         "key - unexpected '}'; expected string literal"},
        {"no objects", R"({ "things": [] })",
         "scenes/test.json: a scene file is an object with a list \"objects\""},
        {"unknown component",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
         "scenes/test.json: /objects/0/components/0/type: no component class is called \"Nope\""},
        {"unknown field",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Receiver", "Totl": 1 } ] } ] })",
         "scenes/test.json: /objects/0/components/0/Totl: Receiver has no field \"Totl\""},
        {"wrong type",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Receiver", "Total": "ten" } ] } ] })",
         "scenes/test.json: /objects/0/components/0/Total: expected a whole number, got \"ten\""},
        {"bad path",
         R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "components": [ { "type": "Linker", "Target": "A/C" } ] } ] } ] })",
         "scenes/test.json: /objects/0/children/0/components/0/Target: no object at the path "
         "\"A/C\""},
        {"no such component on the object",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "Peer": "A" } ] } ] })",
         "scenes/test.json: /objects/0/components/0/Peer: the object A has no Receiver"},
        {"missing template",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "Piece": "ghost" } ] } ] })",
         "scenes/test.json: /objects/0/components/0/Piece: no template is named \"ghost\""},
        {"binding to nothing",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "OnEvent": [ { "target": "A", "operation": "Jump" } ] } ] } ] })",
         "scenes/test.json: /objects/0/components/0/OnEvent/0: no component of \"A\" has an "
         "operation \"Jump\""},
        {"record field",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker", "Levels": [ { "Moves": 1.5 } ] } ] } ] })",
         "scenes/test.json: /objects/0/components/0/Levels/0/Moves: expected a whole number, got "
         "1.5"},
        {"unknown object property", R"({ "objects": [ { "name": "A", "colour": 3 } ] })",
         "scenes/test.json: /objects/0/colour: an object has no property \"colour\""},
    };
    // A new World for each case keeps one failed load from affecting the next.
    for (const Case& c : cases) {
        World world;
        const std::string error = world.LoadError(c.json);
        // Cuts the error at its first line break. Without a break, find gives npos and substr
        // keeps the whole text.
        EXPECT_EQ(error.substr(0, error.find('\n')), c.expected) << c.what;
        EXPECT_TRUE(world.runtime().sceneName().empty()) << c.what << ": nothing is activated";
    }
}

// A control's binding is checked against its operation's parameters when its file loads, not
// first when the control is pressed.
TEST(SceneFile, ABindingsArgumentMustSuitItsOperation) {
    struct Case {
        // Only the inner part of a binding. The loop below adds the target and the rest of the
        // scene around it.
        const char* binding;
        const char* error;  // after the file and the place; empty when the file loads
    };
    // The first six are refused and the others load. The number 3.0 passes as an int because its
    // value is whole, and 2 passes as a float. Ping takes no parameter and ignores its argument.
    // With passValue the argument is not known yet, so only the parameter list can be checked:
    // TakeFloat takes one and loads, Sum takes two and is refused. Countdown is a sequence and is
    // checked in the same way as an operation.
    const Case cases[] = {
        {R"("operation": "Take", "argument": "lots")",
         "\"Take\" of Receiver on \"B\" cannot be called with the argument lots: argument 1 must "
         "be int, got text"},
        {R"("operation": "Take", "argument": true)",
         "\"Take\" of Receiver on \"B\" cannot be called with the argument true: argument 1 must "
         "be int, got bool"},
        {R"("operation": "TakeFloat", "argument": { "object": "A" })",
         "\"TakeFloat\" of Receiver on \"B\" cannot be called with the argument A: argument 1 "
         "must be float, got object"},
        {R"("operation": "Take")",
         "\"Take\" of Receiver on \"B\" cannot be called with no argument: takes 1 argument(s), "
         "got 0"},
        {R"("operation": "Sum", "passValue": true)",
         "\"Sum\" of Receiver on \"B\" cannot be called with the control's value: it takes 2 "
         "arguments, a control passes one"},
        {R"("operation": "Countdown", "argument": "soon")",
         "\"Countdown\" of Receiver on \"B\" cannot be called with the argument soon: argument 1 "
         "must be int, got text"},
        {R"("operation": "Take", "argument": 4)", ""},
        {R"("operation": "Take", "argument": 3.0)", ""},
        {R"("operation": "TakeFloat", "argument": 2)", ""},
        {R"("operation": "Say", "argument": "hello")", ""},
        {R"("operation": "Ping", "argument": 1)", ""},
        {R"("operation": "TakeFloat", "passValue": true)", ""},
        {R"("operation": "Countdown", "argument": 3)", ""},
    };
    for (const Case& c : cases) {
        World world;
        // The target B is defined after A, so the binding can be checked only once the components
        // of both objects exist.
        const std::string error = world.LoadError(
            std::string(R"({ "objects": [ { "name": "A", "components": [ { "type": "Linker",
              "OnEvent": [ { "target": "B", )") +
            c.binding +
            R"( } ] } ] }, { "name": "B", "components": [ { "type": "Receiver" } ] } ] })");
        // An empty error in the table means that the load succeeds, and then the place must not be
        // put in front of it.
        const std::string expected =
            *c.error
                ? "scenes/test.json: /objects/0/components/0/OnEvent/0: " + std::string(c.error)
                : "";
        EXPECT_EQ(error.substr(0, error.find('\n')), expected) << c.binding;
    }
}

TEST(SceneFile, AllFaultsOfAFileAreReportedAtOnce) {
    World world;
    // Both fields of one component are wrong, a bool for a whole number and a number for a text.
    // Finding both messages shows that loading goes on after the first fault.
    const std::string error = world.LoadError(R"({ "objects": [
      { "name": "A", "components": [ { "type": "Receiver", "Total": true, "LastText": 3 } ] } ] })");
    EXPECT_NE(error.find("/Total: expected a whole number"), std::string::npos) << error;
    EXPECT_NE(error.find("/LastText: expected a text"), std::string::npos) << error;
}

TEST(SceneFile, ANameThatNamesNoSceneIsReported) {
    World world;
    std::string error;
    // The name is turned into a path under scenes/, and the failure comes back as false together
    // with the text in error.
    EXPECT_FALSE(world.runtime().LoadSceneNow("nowhere", &error));
    EXPECT_EQ(error, "scenes/nowhere.json: no scene is named \"nowhere\"");
    // A name that leads out of the folder gets the same answer as an unknown one. The exact
    // comparison also shows that the earlier text was replaced and not added to.
    EXPECT_FALSE(world.runtime().LoadSceneNow("../secrets", &error));
    EXPECT_EQ(error, "scenes/../secrets.json: no scene is named \"../secrets\"");
}

TEST(SceneFile, ATemplateThatContainsItselfIsAnErrorNotARecursion) {
    World world;
    // The child of the template is a copy of the same template, so expanding it without a check
    // would never end.
    world.Write("templates/loop.json",
                R"({ "object": { "name": "L", "children": [ { "template": "loop" } ] } })");
    const std::string error = world.LoadError(R"({ "objects": [ { "template": "loop" } ] })");
    EXPECT_NE(error.find("the template \"loop\" contains itself"), std::string::npos) << error;
}

TEST(SceneFile, AScenePlacesATemplateCopyAndAdjustsItsComponentsAndChildren) {
    World world;
    world.Write("templates/panel.json", R"({ "object": { "name": "Panel",
        "components": [ { "type": "Receiver", "Total": 1, "LastText": "kept" } ],
        "children": [ { "name": "Face", "components": [ { "type": "Receiver", "Total": 2 } ] } ] } })");
    // A placement is matched against the template. The Receiver and the child Face exist there and
    // are adjusted, while the Linker and Extra do not and are added. The Linker's path uses the
    // new name Settings, not the template's name Panel.
    world.Load(R"({ "objects": [
      { "template": "panel", "name": "Settings", "position": [5, 6],
        "components": [ { "type": "Receiver", "Total": 10 }, { "type": "Linker", "Target": "Settings/Face" } ],
        "children": [ { "name": "Face", "active": false, "components": [ { "type": "Receiver", "Total": 20 } ] },
                      { "name": "Extra" } ] },
      { "template": "panel" }
    ] })");
    platform::Object* settings = world.Find("Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->localPosition(), (platform::Vec3{5, 6, 0}));
    ASSERT_EQ(settings->GetComponents<Receiver>().size(), 1u)
        << "the copy's component is adjusted, not doubled";
    EXPECT_EQ(settings->GetComponent<Receiver>()->Total, 10);
    // LastText is not mentioned in the scene, so it keeps the value from the template.
    EXPECT_EQ(settings->GetComponent<Receiver>()->LastText, "kept");
    EXPECT_EQ(settings->GetComponent<Linker>()->Target, settings->Find("Face"));
    // Face and Extra make 2. A count of 3 would mean that Face had been added a second time and
    // not matched by its name.
    ASSERT_EQ(settings->childCount(), 2u);
    EXPECT_FALSE(settings->Find("Face")->activeSelf());
    EXPECT_EQ(settings->Find("Face")->GetComponent<Receiver>()->Total, 20);
    EXPECT_NE(settings->Find("Extra"), nullptr);
    // A second copy is untouched by the first one's adjustments.
    platform::Object* plain = world.Find("Panel");
    // The second placement gives no name, so the copy is found under the name of the template's
    // own object.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<Receiver>()->Total, 1);
    EXPECT_EQ(plain->Find("Face")->GetComponent<Receiver>()->Total, 2);
}
