/*
 * Runs the argument validators of the graph tools over tables of cases: reading, writing,
 * compiling, editing and laying out a blueprint, inserting and searching nodes, and inspecting a
 * class. A row pairs JSON arguments with the expected errors, and an empty list means acceptance.
 * Errors inside arrays carry their position in the field name, such as operations[2].target_pin.
 * Rows with several faults list them in the order in which the validator examines the fields.
 */
#include "ValidatorCases.h"

namespace
{
	// The error for a missing, empty or null blueprint. Where a row has other faults as well, this
	// one is listed first, since the tools check blueprint before their own fields.
	const std::pair<std::string, std::string> BlueprintRequired{"blueprint", "'blueprint' is required and must be non-empty"};
	// The %s marks where Format puts the rejected action. No printf-style function reads this
	// text.
	const char* const UnknownEditAction =
		"Unknown action '%s'. Must be one of: connect, disconnect, set_pin_default, set_node_property, set_pin_visibility, delete_node";

	// Replaces the first "%s", two characters long, with Word exactly as given; an empty Word
	// leaves '' in the message. Pattern has to contain "%s": otherwise find returns npos and
	// replace throws std::out_of_range.
	std::string Format(const char* Pattern, const std::string& Word)
	{
		std::string Text = Pattern;
		return Text.replace(Text.find("%s"), 2, Word);
	}
}

TEST(GraphValidatorsTest, EveryGraphToolRefusesANullArgumentsObjectWithOneError)
{
	// The braced list compiles only while all these validators have the same signature, since
	// auto* has to settle on one pointer type. A new graph tool has to be added to the list by
	// hand to be covered.
	for (auto* Validate : {&FOrlixAIValidation::ValidateReadBlueprint, &FOrlixAIValidation::ValidateWriteBlueprint,
			 &FOrlixAIValidation::ValidateCompileBlueprint, &FOrlixAIValidation::ValidateEditBlueprint, &FOrlixAIValidation::ValidateLayoutGraph,
			 &FOrlixAIValidation::ValidateInsertNode, &FOrlixAIValidation::ValidateSearchNodes, &FOrlixAIValidation::ValidateInspectClass})
	{
		ExpectCases(Validate, {{"null arguments", nullptr, {NullArguments}}});
	}
}

// offset and limit are read as numbers and then checked only for their sign. The text "20" passes
// because it converts and 2.5 passes because nothing asks for a whole number, while "soon" and -1
// are refused. There is no upper bound, unlike in the search tools. Field names and mode words
// match in any letter case.
TEST(GraphValidatorsTest, ReadBlueprintChecksModeAndPagingNumbers)
{
	ExpectCases(&FOrlixAIValidation::ValidateReadBlueprint, {
		{"empty object", "{}", {BlueprintRequired}},
		{"describe mode", R"({"blueprint": "/Game/BP_Test", "mode": "describe"})", {}},
		{"mode word ignores case", R"({"blueprint": "/Game/BP_Test", "mode": "T3D"})", {}},
		{"unknown mode", R"({"blueprint": "/Game/BP_Test", "mode": "invalid_mode"})", {{"mode", "'mode' must be 'describe', 't3d', or 'overview'"}}},
		{"zero offset and limit", R"({"blueprint": "/Game/BP_Test", "offset": 0, "limit": 0})", {}},
		{"negative limit", R"({"blueprint": "/Game/BP_Test", "limit": -1})", {{"limit", "'limit' must be a non-negative integer (0 = use default)"}}},
		{"fractional offset passes", R"({"blueprint": "/Game/BP_Test", "offset": 2.5})", {}},
		{"no upper bound", R"({"blueprint": "/Game/BP_Test", "limit": 100000})", {}},
		{"numeric text reads as a number", R"({"blueprint": "/Game/BP_Test", "offset": "20"})", {}},
		{"offset that is no number", R"({"blueprint": "/Game/BP_Test", "offset": "soon"})", {{"offset", "'offset' must be a non-negative integer"}}},
		{"field names ignore case", R"({"Blueprint": "/Game/BP_Test", "MODE": "overview"})", {}},
		{"errors in table order", R"({"blueprint": "", "mode": "x"})", {BlueprintRequired, {"mode", "'mode' must be 'describe', 't3d', or 'overview'"}}},
	});
}

TEST(GraphValidatorsTest, WriteAndCompileBlueprintNeedTheirTexts)
{
	ExpectCases(&FOrlixAIValidation::ValidateWriteBlueprint, {
		{"no t3d", R"({"blueprint": "/Game/BP_Test"})", {{"t3d", "'t3d' is required and must be non-empty"}}},
		{"empty object", "{}", {BlueprintRequired, {"t3d", "'t3d' is required and must be non-empty"}}},
	});
	// Here non-empty means a length above zero, with no trimming, so a single blank passes. The
	// number 5 passes since it can be read as text, but a JSON null counts as missing.
	ExpectCases(&FOrlixAIValidation::ValidateCompileBlueprint, {
		{"a blank counts as text", R"({"blueprint": " "})", {}},
		{"a number reads as text", R"({"blueprint": 5})", {}},
		{"null is no text", R"({"blueprint": null})", {BlueprintRequired}},
	});
}

// Operations are judged one by one, and a fault in one never hides faults in the next. Within an
// operation, a missing or unknown action ends the check, since the action decides which fields are
// needed; otherwise each missing field gets its own error. connect and disconnect share one
// message.
TEST(GraphValidatorsTest, EditBlueprintChecksEveryOperationInOrder)
{
	// value only has to be present, so an empty text is a legal pin default while a missing value
	// is an error. visible is not checked for its type, and "yes" passes. The text "[]" is not
	// parsed as an array and earns the same message as an object.
	ExpectCases(&FOrlixAIValidation::ValidateEditBlueprint, {
		{"empty operations", R"({"blueprint": "/Game/BP_Test", "operations": []})", {{"operations", "'operations' array must not be empty"}}},
		{"operations as text", R"({"blueprint": "/Game/BP_Test", "operations": "[]"})", {{"operations", "'operations' array is required"}}},
		{"operations as object", R"({"blueprint": "/Game/BP_Test", "operations": {}})", {{"operations", "'operations' array is required"}}},
		{"no action ends the operation", R"({"blueprint": "B", "operations": [{"source_node": "Node_0"}]})", {{"operations[0].action", "'action' is required"}}},
		{"connect lists its missing fields in order", R"({"blueprint": "B", "operations": [{"action": "connect", "source_node": "Node_0"}]})",
			{{"operations[0].source_pin", "'source_pin' is required for connect/disconnect"},
				{"operations[0].target_node", "'target_node' is required for connect/disconnect"},
				{"operations[0].target_pin", "'target_pin' is required for connect/disconnect"}}},
		{"complete connect, action in capitals",
			R"({"blueprint": "B", "operations": [{"action": "Connect", "source_node": "Node_0", "source_pin": "then", "target_node": "Node_1", "target_pin": "execute"}]})", {}},
		{"empty action is an unknown word", R"({"blueprint": "B", "operations": [{"action": ""}]})", {{"operations[0].action", Format(UnknownEditAction, "")}}},
		{"unknown action quoted as written", R"({"blueprint": "B", "operations": [{"action": "Explode", "node": "N"}]})", {{"operations[0].action", Format(UnknownEditAction, "Explode")}}},
		{"an element that is no object, the next still examined", R"({"blueprint": "B", "operations": ["connect", {"action": "delete_node"}]})",
			{{"operations[0]", "operation must be a JSON object"}, {"operations[1].node", "'node' is required for delete_node"}}},
		{"visible of any type", R"({"blueprint": "B", "operations": [{"action": "set_pin_visibility", "node": "N", "property": "P", "visible": "yes"}]})", {}},
		{"empty value is present", R"({"blueprint": "B", "operations": [{"action": "set_pin_default", "node": "N", "pin": "P", "value": ""}]})", {}},
		{"value missing", R"({"blueprint": "B", "operations": [{"action": "set_pin_default", "node": "N", "pin": "P"}]})",
			{{"operations[0].value", "'value' is required for set_pin_default"}}},
		{"set_node_property", R"({"blueprint": "B", "operations": [{"action": "set_node_property"}]})",
			{{"operations[0].node", "'node' is required for set_node_property"}, {"operations[0].property", "'property' is required for set_node_property"},
				{"operations[0].value", "'value' is required for set_node_property"}}},
		{"two bad operations in array order, a good one between adds nothing",
			R"({"operations": [{"action": "delete_node"}, {"action": "delete_node", "node": "N"}, {"action": "disconnect", "source_node": "A", "source_pin": "B", "target_node": "C"}]})",
			{BlueprintRequired, {"operations[0].node", "'node' is required for delete_node"}, {"operations[2].target_pin", "'target_pin' is required for connect/disconnect"}}},
	});
}

// nodes is optional, and an empty array is as good as none. Once given, it has to be an array: a
// lone "Node_0" is not taken as a list of one.
TEST(GraphValidatorsTest, LayoutGraphNodesMustBeNonEmptyNames)
{
	ExpectCases(&FOrlixAIValidation::ValidateLayoutGraph, {
		{"no nodes", R"({"blueprint": "B"})", {}},
		{"empty nodes", R"({"blueprint": "B", "nodes": []})", {}},
		{"one empty name", R"({"blueprint": "B", "nodes": ["Node_0", ""]})", {{"nodes[1]", "node name must be a non-empty string"}}},
		{"an object is no name", R"({"blueprint": "B", "nodes": [{}]})", {{"nodes[0]", "node name must be a non-empty string"}}},
		{"nodes as one text", R"({"blueprint": "B", "nodes": "Node_0"})", {{"nodes", "'nodes' must be an array of node names"}}},
	});
}

// Wiring is optional, so a spec that is empty in both node and pin means unwired. The one
// combination refused is a pin without its node, whether the node is empty or left out. A spec
// that is no object is passed over here without an error.
TEST(GraphValidatorsTest, InsertNodeNeedsTheExistingNodeOfAWiredPin)
{
	const std::string FromMessage =
		"'connect_from.pin' was given but 'connect_from.node' is empty \u2014 name the existing node to wire, or omit both to insert unwired";
	ExpectCases(&FOrlixAIValidation::ValidateInsertNode, {
		{"unwired", R"({"blueprint": "/Game/BP_Test", "node": "Divide"})", {}},
		{"empty wire specs", R"({"blueprint": "B", "node": "Divide", "connect_from": {"node": "", "pin": "", "splice": false}, "connect_to": {"node": "", "pin": ""}})", {}},
		{"wired from an event", R"({"blueprint": "B", "node": "Divide", "connect_from": {"node": "K2Node_Event_0", "pin": "then"}})", {}},
		{"pin without node", R"({"blueprint": "B", "node": "Divide", "connect_from": {"node": "", "pin": "then"}})", {{"connect_from", FromMessage}}},
		{"only a pin", R"({"blueprint": "B", "node": "Divide", "connect_from": {"pin": "then"}})", {{"connect_from", FromMessage}}},
		{"connect_to has its own message", R"({"blueprint": "B", "node": "Divide", "connect_to": {"pin": "A"}})",
			{{"connect_to", "'connect_to.pin' was given but 'connect_to.node' is empty \u2014 name the existing node to wire, or omit both to insert unwired"}}},
		{"a wire spec given as text is not judged", R"({"blueprint": "B", "node": "Divide", "connect_from": "K2Node_Event_0"})", {}},
		{"only blueprint", R"({"blueprint": "B"})", {{"node", "'node' is required and must be non-empty (the node's menu name)"}}},
		{"empty object", "{}", {BlueprintRequired, {"node", "'node' is required and must be non-empty (the node's menu name)"}}},
	});
}

// Both tools take a limit from 0 to 100 with both ends included, where 0 asks for the default. A
// value that is no number gets a different message from one out of range, so "abc" and 500 can be
// told apart.
TEST(GraphValidatorsTest, SearchNodesAndInspectClassBoundTheirLimit)
{
	ExpectCases(&FOrlixAIValidation::ValidateSearchNodes, {
		{"empty object", "{}", {{"query", "'query' is required and must be non-empty"}}},
		{"query alone", R"({"query": "print string"})", {}},
		{"lowest limit", R"({"query": "test", "limit": 0})", {}},
		{"highest limit", R"({"query": "test", "limit": 100})", {}},
		{"below range", R"({"query": "test", "limit": -1})", {{"limit", "'limit' must be between 0 and 100 (0 = use default)"}}},
		{"above range", R"({"query": "test", "limit": 500})", {{"limit", "'limit' must be between 0 and 100 (0 = use default)"}}},
		{"a word is no number", R"({"query": "test", "limit": "abc"})", {{"limit", "'limit' must be a number"}}},
		{"every optional field", R"({"query": "line trace", "category": "Physics", "class": "KismetSystemLibrary", "include_pins": true, "limit": 50})", {}},
	});
	// filter is optional and matches in any letter case. An empty class_name does not end the
	// check, so the unknown filter in the last row is reported after it.
	ExpectCases(&FOrlixAIValidation::ValidateInspectClass, {
		{"empty object", "{}", {{"class_name", "'class_name' is required and must be non-empty"}}},
		{"short name", R"({"class_name": "Actor"})", {}},
		{"unknown filter", R"({"class_name": "Actor", "filter": "variables"})", {{"filter", "'filter' must be 'all', 'properties', or 'functions'"}}},
		{"filter in capitals", R"({"class_name": "Character", "filter": "ALL"})", {}},
		{"limit above range", R"({"class_name": "Actor", "limit": 200})", {{"limit", "'limit' must be between 0 and 100 (0 = use default)"}}},
		{"limit as array", R"({"class_name": "Actor", "limit": [1]})", {{"limit", "'limit' must be a number"}}},
		{"everything", R"({"class_name": "/Script/Engine.Character", "filter": "all", "include_inherited": true, "category": "Movement", "query": "jump", "limit": 50})", {}},
		{"two errors in order", R"({"class_name": "", "filter": "variables"})",
			{{"class_name", "'class_name' is required and must be non-empty"}, {"filter", "'filter' must be 'all', 'properties', or 'functions'"}}},
	});
}
