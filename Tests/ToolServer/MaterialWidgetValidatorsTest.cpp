/*
 * Runs the argument validators of the material and widget tools on JSON texts and states the
 * errors each text must give. A case holds a label, the arguments as JSON text or null, and the
 * expected errors as pairs of field path and message; an empty list means the arguments pass.
 * ExpectCases gets a pointer to the validator and its table, so the three tests share nothing but
 * the two constant pairs below and can run in any order. Entries of a list are named by their
 * zero-based index, as in operations[0].name.
 */
#include "ValidatorCases.h"

namespace
{
	// Expected when 'material' is missing, also as the first of several errors: a missing material
	// does not stop the other fields from being checked.
	const std::pair<std::string, std::string> MaterialRequired{"material", "'material' is required and must be non-empty"};
	// Shared by the material and widget tests. A list that is absent, empty, a text or an object
	// gives this one error, so the message has to fit all of these.
	const std::pair<std::string, std::string> OperationsRequired{"operations", "'operations' must be a non-empty array"};
}

TEST(MaterialValidatorsTest, MaterialToolsCheckTheirFields)
{
	// An absent mode passes but an empty one is an error, so the validator has to tell a missing
	// field from an empty text. Mode names match in any case: "OverView" counts as overview.
	ExpectCases(&FOrlixAIValidation::ValidateReadMaterial, {
		{"null arguments", nullptr, {NullArguments}},
		{"overview in any case", R"({"material": "/Game/M", "mode": "OverView"})", {}},
		{"empty mode", R"({"material": "/Game/M", "mode": ""})", {{"mode", "'mode' must be 'describe' or 'overview'"}}},
		{"graph mode", R"({"material": "/Game/M", "mode": "graph"})", {{"mode", "'mode' must be 'describe' or 'overview'"}}},
		{"no mode", R"({"material": "/Game/M"})", {}},
	});
	ExpectCases(&FOrlixAIValidation::ValidateCompileMaterial, {{"empty object", "{}", {MaterialRequired}}});
	// Both missing fields are reported in one go, so a caller can mend the arguments in a single
	// round.
	ExpectCases(&FOrlixAIValidation::ValidateCreateMaterialExpression, {
		{"empty object", "{}", {MaterialRequired, {"node", "'node' (expression type, e.g. \"Multiply\") is required"}}},
	});
	// The folder test has to end at a path separator: "/GameData/Materials" begins with the
	// letters "/Game" and is still refused, while "/game", the bare root in lower case, passes. An
	// empty path gives the "required" error alone, without the "must be under /Game/" error on
	// top.
	ExpectCases(&FOrlixAIValidation::ValidateCreateMaterialInstance, {
		{"engine folder", R"({"name": "MI", "path": "/Engine/Materials", "parent": "/Game/M"})", {{"path", "'path' must be under /Game/"}}},
		{"game-like prefix", R"({"name": "MI", "path": "/GameData/Materials", "parent": "/Game/M"})", {{"path", "'path' must be under /Game/"}}},
		{"lower-case game folder and root", R"({"name": "MI", "path": "/game", "parent": "/Game/M"})", {}},
		{"empty path gives only its own error", R"({"name": "MI", "path": "", "parent": "/Game/M"})", {{"path", "'path' (destination folder under /Game/) is required"}}},
		{"empty object", "{}",
			{{"name", "'name' is required and must be non-empty"}, {"path", "'path' (destination folder under /Game/) is required"},
				{"parent", "'parent' (material to inherit from) is required"}}},
	});
	// An entry is checked field by field, so {} gives three errors in the order type, name, value.
	// An entry that is no object gives one error on the entry itself, and the valid scalar after
	// it adds none. A value of false counts as given, so the check must be for presence and not
	// for truth. In the nested form {"scalar": {...}} the three fields are not at the entry's top
	// level, so it fails just as {} does.
	ExpectCases(&FOrlixAIValidation::ValidateSetMaterialInstanceParameter, {
		{"no parameters", R"({"instance": "/Game/MI"})", {{"parameters", "'parameters' must be a non-empty array"}}},
		{"empty entry collects three", R"({"instance": "/Game/MI", "parameters": [{}]})",
			{{"parameters[0].type", "'type' must be scalar, vector, texture, or switch"}, {"parameters[0].name", "'name' is required"}, {"parameters[0].value", "'value' is required"}}},
		{"switch of any case with false", R"({"instance": "/Game/MI", "parameters": [{"type": "Switch", "name": "UseX", "value": false}]})", {}},
		{"entry that is no object", R"({"instance": "/Game/MI", "parameters": [1, {"type": "scalar", "name": "R", "value": 0.5}]})", {{"parameters[0]", "must be an object"}}},
		{"nested entry fails", R"({"instance": "/Game/MI", "parameters": [{"scalar": {"name": "R", "value": 1}}]})",
			{{"parameters[0].type", "'type' must be scalar, vector, texture, or switch"}, {"parameters[0].name", "'name' is required"}, {"parameters[0].value", "'value' is required"}}},
	});
	// What counts is that a setting is present, whatever its value: false and null both satisfy
	// "at least one setting". The error belongs to no single field and is therefore filed under
	// "arguments".
	ExpectCases(&FOrlixAIValidation::ValidateManageMaterial, {
		{"no setting", R"({"material": "/Game/M"})", {{"arguments", "provide at least one setting: blend_mode, shading_model, domain, or two_sided"}}},
		{"false setting is present", R"({"material": "/Game/M", "two_sided": false})", {}},
		{"null setting is present", R"({"material": "/Game/M", "domain": null})", {}},
	});
}

TEST(MaterialValidatorsTest, EditMaterialChecksEachOperation)
{
	// Connect and disconnect need a target, and 'to_input' alone is none because it only refines
	// 'to_node'. Errors about the choice between two fields go to the entry, operations[0], and
	// errors about one field go to that field. Actions match in any case, yet the target messages
	// always say "connect" or "disconnect" in lower case. In the last case the missing material
	// comes first, then one error for each of the entries 0, 1 and 2: a bad entry does not end the
	// check.
	ExpectCases(&FOrlixAIValidation::ValidateEditMaterial, {
		{"empty operations", R"({"material": "/Game/M", "operations": []})", {OperationsRequired}},
		{"no operations", R"({"material": "/Game/M"})", {OperationsRequired}},
		{"operations as text", R"({"material": "/Game/M", "operations": "connect"})", {OperationsRequired}},
		{"connect with only its action", R"({"material": "/Game/M", "operations": [{"action": "connect"}]})",
			{{"operations[0].from_node", "'from_node' is required for connect"}, {"operations[0]", "connect needs either 'to_node' (+'to_input') or 'to_property'"}}},
		{"to_input alone is no target", R"({"material": "/Game/M", "operations": [{"action": "connect", "from_node": "A", "to_input": "B"}]})",
			{{"operations[0]", "connect needs either 'to_node' (+'to_input') or 'to_property'"}}},
		{"disconnect in capitals by property", R"({"material": "/Game/M", "operations": [{"action": "DISCONNECT", "to_property": "BaseColor"}]})", {}},
		{"disconnect message keeps its own lower-case text", R"({"material": "/Game/M", "operations": [{"action": "Disconnect"}]})",
			{{"operations[0]", "disconnect needs either 'to_node' (+'to_input') or 'to_property'"}}},
		{"connect message keeps its own lower-case text", R"({"material": "/Game/M", "operations": [{"action": "CONNECT", "from_node": "A"}]})",
			{{"operations[0]", "connect needs either 'to_node' (+'to_input') or 'to_property'"}}},
		{"null value is present", R"({"material": "/Game/M", "operations": [{"action": "set_property", "node": "N", "property": "R", "value": null}]})", {}},
		{"unknown action", R"({"material": "/Game/M", "operations": [{"action": "move"}]})",
			{{"operations[0].action", "unknown action 'move' (expected connect, disconnect, set_property, delete_node)"}}},
		{"errors in operation order", R"({"operations": [null, {"action": "delete_node"}, {}]})",
			{MaterialRequired, {"operations[0]", "operation must be an object"}, {"operations[1].node", "'node' is required for delete_node"},
				{"operations[2].action", "'action' is required"}}},
	});
}

TEST(WidgetValidatorsTest, WidgetToolsCheckModesActionsAndProperties)
{
	// Widgets have the modes tree and overview; "describe", which the material validator takes, is
	// refused here.
	ExpectCases(&FOrlixAIValidation::ValidateReadWidget, {
		{"null arguments", nullptr, {NullArguments}},
		{"overview in capitals", R"({"widget": "/Game/WBP", "mode": "OVERVIEW"})", {}},
		{"describe is no widget mode", R"({"widget": "/Game/WBP", "mode": "describe"})", {{"mode", "'mode' must be 'tree' or 'overview'"}}},
		{"no mode", R"({"widget": "/Game/WBP"})", {}},
	});
	// Unlike the connect and disconnect messages, the "required for" messages repeat the action as
	// the caller spelled it, so "Set_Slot_Property" keeps its capitals. 'properties' must be an
	// object: a text and null fail with the same error, while an empty object passes. In the
	// rename and replace case three entries give four errors, as replace_widget lacks both its
	// name and its class.
	ExpectCases(&FOrlixAIValidation::ValidateEditWidget, {
		{"no operations", R"({"widget": "/Game/WBP"})", {OperationsRequired}},
		{"operations as object", R"({"widget": "/Game/WBP", "operations": {}})", {OperationsRequired}},
		{"add_widget with class", R"({"widget": "W", "operations": [{"action": "add_widget", "class": "TextBlock"}]})", {}},
		{"add_widget without class", R"({"widget": "W", "operations": [{"action": "add_widget", "name": "Title"}]})", {{"operations[0].class", "'class' is required for add_widget"}}},
		{"slot property quotes the action", R"({"widget": "W", "operations": [{"action": "Set_Slot_Property"}]})",
			{{"operations[0].name", "'name' is required for Set_Slot_Property"}, {"operations[0].properties", "'properties' object is required for Set_Slot_Property"}}},
		{"properties as text and as null", R"({"widget": "W", "operations": [{"action": "set_widget_property", "name": "T", "properties": "x"}, {"action": "set_widget_property", "name": "T", "properties": null}]})",
			{{"operations[0].properties", "'properties' object is required for set_widget_property"}, {"operations[1].properties", "'properties' object is required for set_widget_property"}}},
		{"empty properties object passes", R"({"widget": "W", "operations": [{"action": "set_widget_property", "name": "T", "properties": {}}]})", {}},
		{"rename and replace", R"({"widget": "W", "operations": [{"action": "rename_widget", "name": "T"}, {"action": "replace_widget"}, {"action": "reparent_widget", "name": "T"}]})",
			{{"operations[0].new_name", "'new_name' is required for rename_widget"}, {"operations[1].name", "'name' is required for replace_widget"},
				{"operations[1].class", "'class' is required for replace_widget"}, {"operations[2].new_parent", "'new_parent' is required for reparent_widget"}}},
		{"unknown action", R"({"widget": "W", "operations": [{"action": "delete_widget"}]})",
			{{"operations[0].action",
				"unknown action 'delete_widget' (expected add_widget, remove_widget, reparent_widget, set_slot_property, set_widget_property, rename_widget, replace_widget)"}}},
		{"element that is no object", R"({"widget": "W", "operations": ["remove_widget", {"action": "remove_widget"}]})",
			{{"operations[0]", "operation must be an object"}, {"operations[1].name", "'name' is required for remove_widget"}}},
	});
}
