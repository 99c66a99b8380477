/*
 * Runs tables of JSON arguments through four tool validators and compares the errors that come
 * back with the expected ones. A row holds a label, the arguments as JSON text (or nullptr for no
 * object at all) and the expected pairs of field and message; an empty list means that the
 * arguments pass. The rows of a table go with one validator function, handed to ExpectCases as a
 * pointer. Fields are addressed from the root of the arguments with indexes from zero, so
 * operations[1].name is the name of the second operation. One operation validator is also called
 * directly, without a table.
 */
#include "StringPrinters.h"
#include "ValidatorCases.h"

// The checks do not stop at the first failure. In the last row the missing blueprint is reported
// first, then index 0 for the unknown action foo and index 2 for the object without an action;
// add_macro at index 1 is complete and adds nothing, which gives three errors in the order of the
// input. Within one operation an unknown or missing action ends the checking, because the action
// decides which fields are required: the row with the empty action expects one error only.
TEST(StructureValidatorsTest, ManageBlueprintChecksEachActionsFields)
{
	// Two kinds of message are pinned here. ADD_VARIABLE is matched without regard to case and
	// answered with the fixed text add_variable, while REMOVE_MACRO is quoted back as the caller
	// wrote it, so moving an action from one kind to the other changes a reply. Presence also has
	// two meanings: for value, the contents false, 0 and "" all count as given, but an empty
	// action counts as missing. An array element such as 7, which is no object, is reported at
	// operations[0] itself and not at a field.
	ExpectCases(&FOrlixAIValidation::ValidateManageBlueprint, {
		{"null arguments", nullptr, {NullArguments}},
		{"no blueprint", R"({"operations": [{"action": "add_variable", "name": "Health", "type": "float"}]})", {{"blueprint", "'blueprint' is required"}}},
		{"empty operations", R"({"blueprint": "/Game/BP_Test", "operations": []})", {{"operations", "'operations' must be a non-empty array"}}},
		{"no operations", R"({"blueprint": "/Game/BP_Test"})", {{"operations", "'operations' array is required"}}},
		{"operations as text", R"({"blueprint": "B", "operations": "add_variable"})", {{"operations", "'operations' must be a non-empty array"}}},
		{"unknown action, no field checked", R"({"blueprint": "B", "operations": [{"action": "foo"}]})", {{"operations[0].action", "Unknown action: 'foo'"}}},
		{"blank around the action is not trimmed", R"({"blueprint": "B", "operations": [{"action": "add_variable ", "name": "N", "type": "float"}]})",
			{{"operations[0].action", "Unknown action: 'add_variable '"}}},
		{"empty action is missing", R"({"blueprint": "B", "operations": [{"action": "", "name": "N"}]})", {{"operations[0].action", "'action' is required"}}},
		{"element that is no object", R"({"blueprint": "B", "operations": [7]})", {{"operations[0]", "Operation is null"}}},
		{"add_variable without type", R"({"blueprint": "B", "operations": [{"action": "add_variable", "name": "Health"}]})",
			{{"operations[0].type", "'type' is required for add_variable"}}},
		{"fixed message keeps its own spelling", R"({"blueprint": "B", "operations": [{"action": "ADD_VARIABLE", "type": "float"}]})",
			{{"operations[0].name", "'name' is required for add_variable"}}},
		{"message quoting the action keeps the caller's spelling", R"({"blueprint": "B", "operations": [{"action": "REMOVE_MACRO"}]})",
			{{"operations[0].name", "'name' is required for REMOVE_MACRO"}}},
		{"add_function", R"({"blueprint": "B", "operations": [{"action": "add_function", "name": "CalculateDamage"}]})", {}},
		{"interface and parent class", R"({"blueprint": "B", "operations": [{"action": "add_interface"}, {"action": "set_parent_class"}]})",
			{{"operations[0].interface_path", "'interface_path' is required for add_interface"},
				{"operations[1].parent_class_path", "'parent_class_path' is required for set_parent_class"}}},
		{"get_class_default needs nothing", R"({"blueprint": "B", "operations": [{"action": "get_class_default"}, {"action": "get_class_default", "property": "DefaultPawnClass"}]})", {}},
		{"set_variable_property needs three", R"({"blueprint": "B", "operations": [{"action": "set_variable_property"}]})",
			{{"operations[0].name", "'name' is required for set_variable_property"}, {"operations[0].property", "'property' is required for set_variable_property"},
				{"operations[0].value", "'value' is required for set_variable_property"}}},
		{"false, 0 and empty values are present",
			R"({"blueprint": "B", "operations": [{"action": "set_variable_property", "name": "A", "property": "P", "value": false},
				{"action": "set_variable_property", "name": "A", "property": "P", "value": 0}, {"action": "set_variable_property", "name": "A", "property": "P", "value": ""}]})", {}},
		{"set_class_default needs no value", R"({"blueprint": "B", "operations": [{"action": "set_class_default", "property": "P"}]})", {}},
		{"function parameters", R"({"blueprint": "B", "operations": [{"action": "add_function_param", "function": "F"}, {"action": "remove_function_param"}]})",
			{{"operations[0].param_name", "'param_name' is required for add_function_param"}, {"operations[0].type", "'type' is required for add_function_param"},
				{"operations[1].function", "'function' is required for remove_function_param"},
				{"operations[1].param_name", "'param_name' is required for remove_function_param"}}},
		{"blueprint first, then operations in order", R"({"operations": [{"action": "foo"}, {"action": "add_macro", "name": "M"}, {}]})",
			{{"blueprint", "'blueprint' is required"}, {"operations[0].action", "Unknown action: 'foo'"}, {"operations[2].action", "'action' is required"}}},
	});
}

// For set_animation the name is required, and so is at least one of three other fields. An error
// about that group belongs to no single field, so it is addressed to operations[0] alone. The two
// rules are checked independently: an operation with neither reports the name first and the group
// second. An empty animation_mode satisfies the group, since the field is present, and then fails
// the check of its value, so exactly one error is expected.
TEST(StructureValidatorsTest, ManageComponentsChecksAnimationModesAndRequiredFields)
{
	// Required fields are reported in a fixed order, as with name, property and value for
	// set_component_property. The reparent rows show the difference between empty and absent:
	// new_parent given as "" passes, and only leaving it out is an error. In the add_component row
	// each operation lacks a different field, so the expected errors carry the indexes 0 and 1.
	ExpectCases(&FOrlixAIValidation::ValidateManageComponents, {
		{"no blueprint", R"({"operations": [{"action": "add_component", "class": "StaticMeshComponent", "name": "MyMesh"}]})", {{"blueprint", "'blueprint' is required"}}},
		{"empty operations", R"({"blueprint": "/Game/BP_Test", "operations": []})", {{"operations", "'operations' must be a non-empty array"}}},
		{"add_component needs class and name", R"({"blueprint": "B", "operations": [{"action": "add_component", "name": "MyMesh"}, {"action": "add_component", "class": "C"}]})",
			{{"operations[0].class", "'class' is required for add_component"}, {"operations[1].name", "'name' is required for add_component"}}},
		{"set_component_property needs three", R"({"blueprint": "B", "operations": [{"action": "set_component_property"}]})",
			{{"operations[0].name", "'name' is required for set_component_property"}, {"operations[0].property", "'property' is required for set_component_property"},
				{"operations[0].value", "'value' is required for set_component_property"}}},
		{"valid simple actions",
			R"({"blueprint": "B", "operations": [{"action": "remove_component", "name": "MyMesh"}, {"action": "get_component_property", "name": "MyMesh", "property": "OverrideMaterials"},
				{"action": "set_collision", "name": "C"}, {"action": "set_material", "name": "C", "material": "/Game/M"}, {"action": "reparent_component", "name": "C", "new_parent": ""},
				{"action": "set_post_process_material", "name": "PostProcess", "material": "/Game/Materials/M_Vision"}]})", {}},
		{"post process without material", R"({"blueprint": "B", "operations": [{"action": "set_post_process_material", "name": "PostProcess"}]})",
			{{"operations[0].material", "'material' is required for set_post_process_material"}}},
		{"set_animation with only a name", R"({"blueprint": "B", "operations": [{"action": "set_animation", "name": "Mesh"}]})",
			{{"operations[0]", "set_animation needs at least one of: anim_class, animation_mode, anim_to_play"}}},
		{"animation mode ignores case", R"({"blueprint": "B", "operations": [{"action": "set_animation", "name": "Mesh", "animation_mode": "animationsinglenode"}]})", {}},
		{"empty animation mode is present but no mode", R"({"blueprint": "B", "operations": [{"action": "set_animation", "name": "Mesh", "animation_mode": ""}]})",
			{{"operations[0].animation_mode", "'animation_mode' must be AnimationBlueprint, AnimationSingleNode, or AnimationCustomMode"}}},
		{"set_animation without name", R"({"blueprint": "B", "operations": [{"action": "set_animation", "anim_class": "/Game/ABP"}]})",
			{{"operations[0].name", "'name' is required for set_animation"}}},
		{"set_animation with nothing", R"({"blueprint": "B", "operations": [{"action": "set_animation"}]})",
			{{"operations[0].name", "'name' is required for set_animation"}, {"operations[0]", "set_animation needs at least one of: anim_class, animation_mode, anim_to_play"}}},
		{"reparent without new parent", R"({"blueprint": "B", "operations": [{"action": "reparent_component", "name": "C"}]})",
			{{"operations[0].new_parent", "'new_parent' is required for reparent_component"}}},
		{"unknown action", R"({"blueprint": "B", "operations": [{"action": "foo"}]})", {{"operations[0].action", "Unknown action: 'foo'"}}},
	});
}

// Here the required-field messages quote the action as the caller wrote it, so ADD_STATE comes
// back in capitals. A transition can be named in two ways, by its own name or by both of its end
// states; from without to is neither, and the single error goes to the whole operation. An
// operation that passes, such as get, still takes up an index: with failures at the first and last
// of four operations the addresses are 0 and 3.
TEST(StructureValidatorsTest, StateMachineQuotesActionsAndChecksTransitions)
{
	// The character rules apply to names that are about to be created, not to names that are
	// looked up. In one row rename_state takes A.B as the existing state without an error, while
	// Up/Down as new_name is refused in another. A lone hyphen is allowed, as in Walk-Run, but the
	// pair -> is refused because it joins the states of a transition address. The name None is
	// refused as a whole word, with a message of its own.
	ExpectCases(&FOrlixAIValidation::ValidateStateMachine, {
		{"null arguments", nullptr, {NullArguments}},
		{"nothing given", "{}", {{"blueprint", "'blueprint' is required"}, {"operations", "'operations' array is required"}}},
		{"empty operations", R"({"operations": []})", {{"blueprint", "'blueprint' is required"}, {"operations", "'operations' must be a non-empty array"}}},
		{"action in capitals is checked and quoted as written", R"({"blueprint": "B", "operations": [{"action": "ADD_STATE"}]})",
			{{"operations[0].name", "'name' is required for ADD_STATE"}}},
		{"rename_state needs two", R"({"blueprint": "B", "operations": [{"action": "rename_state"}]})",
			{{"operations[0].state", "'state' is required for rename_state"}, {"operations[0].new_name", "'new_name' is required for rename_state"}}},
		{"transition half given", R"({"blueprint": "B", "operations": [{"action": "set_transition_properties", "from": "Idle"}]})",
			{{"operations[0]", "set_transition_properties needs either 'transition' (node name) or both 'from' and 'to'"}}},
		{"transition by name or by both states",
			R"({"blueprint": "B", "operations": [{"action": "delete_transition", "transition": "T"}, {"action": "delete_transition", "from": "A", "to": "B"}, {"action": "get"}]})", {}},
		{"unknown action, nothing else checked", R"({"blueprint": "B", "operations": [{"action": "move_state", "state": ""}]})",
			{{"operations[0].action", "Unknown action: 'move_state'"}}},
		{"empty action", R"({"blueprint": "B", "operations": [{"action": ""}]})", {{"operations[0].action", "'action' is required"}}},
		{"new names the tool would refuse", R"({"blueprint": "B", "operations": [{"action": "add_state", "name": "Walk.Fast"}, {"action": "add_state_machine", "name": "None"},
				{"action": "add_state_alias", "name": "Any->Idle"}, {"action": "rename_state", "state": "Walk", "new_name": "Up/Down"}, {"action": "add_conduit", "name": "Hit@blend"}]})",
			{{"operations[0].name", "Invalid name 'Walk.Fast': Name may not contain the following characters: ."},
				{"operations[1].name", "Invalid name 'None': 'None' is the engine's empty name"},
				{"operations[2].name", "Invalid name 'Any->Idle': Name may not contain '->', which joins the two states of a transition address"},
				{"operations[3].new_name", "Invalid name 'Up/Down': Name may not contain the following characters: /"},
				{"operations[4].name", "Invalid name 'Hit@blend': Name may not contain the following characters: @"}}},
		{"blanks and hyphens are fine; looked-up names are not checked",
			R"({"blueprint": "B", "operations": [{"action": "add_state", "name": "Run Fast"}, {"action": "rename_state", "state": "A.B", "new_name": "Walk-Run"}]})", {}},
		{"failures at 0 and 3, the others still checked",
			R"({"blueprint": "B", "operations": [{"action": "add_transition", "from": "A"}, {"action": "get"}, {"action": "set_entry_state", "state": "S"}, {"action": "delete_state"}]})",
			{{"operations[0].to", "'to' is required for add_transition"}, {"operations[3].state", "'state' is required for delete_state"}}},
	});
	// The table passes whole argument objects, so this call hands a null operation straight to the
	// validator of a single operation. The second argument is the position used in the error
	// address; with 4 instead of 0, a validator that ignored it would be noticed.
	const FValidationResult NullOperation = FOrlixAIValidation::ValidateStateMachineOperation(nullptr, 4);
	// This has to be an ASSERT: the next lines read Errors[0], which does not exist when the list
	// is empty.
	ASSERT_EQ(NullOperation.Errors.Num(), 1);
	// With no object there is no field to name, so the address ends at the index.
	EXPECT_EQ(NullOperation.Errors[0].Field, TEXT("operations[4]"));
	EXPECT_EQ(NullOperation.Errors[0].Message, TEXT("Operation is null"));
}

// Unlike the blueprint and state machine validators, this one gives an absent operations array the
// same message as an empty one. A missing asset does not hide the operations: the first row
// expects the asset error alone because its get operation is checked and passes. The axis is
// compared without regard to case, and a wrong or absent axis gives the same message.
TEST(StructureValidatorsTest, AnimationChecksNumbersEitherFieldsAndAxes)
{
	// Numbers are judged by whether they can be read as one, not by being different from zero:
	// time 0 and index 0 are both accepted. The text "two" fails as an index, while "1.5" as
	// start_time brings no error. For remove_notify an index or a name is enough, but an empty
	// name does not count as one. A failed field does not end the operation, so Remove_Segment
	// reports the missing slot and the unusable index together, both quoting the action in the
	// caller's spelling.
	ExpectCases(&FOrlixAIValidation::ValidateAnimation, {
		{"no asset, the operation passes", R"({"operations": [{"action": "get"}]})", {{"asset", "'asset' (path to an animation asset) is required"}}},
		{"absent operations has no message of its own", R"({"asset": "/Game/Anim/AM_X"})", {{"operations", "'operations' must be a non-empty array"}}},
		{"add_segment without animation", R"({"asset": "/Game/Anim/AM_X", "operations": [{"action": "add_segment"}]})",
			{{"operations[0].animation", "'animation' is required for add_segment"}}},
		{"time 0 is a number; notify needs a name or class", R"({"asset": "/Game/Anim/A_X", "operations": [{"action": "add_notify", "time": 0}]})",
			{{"operations[0]", "add_notify needs either 'name' (named/skeleton notify) or 'notify_class' (class-based notify)"}}},
		{"unknown axis", R"({"asset": "/Game/Anim/BS_X", "operations": [{"action": "set_axis", "axis": "z", "name": "Speed", "min": 0, "max": 1}]})",
			{{"operations[0].axis", "'axis' must be 'x' or 'y'"}}},
		{"axis in capitals, missing numbers still checked", R"({"asset": "A", "operations": [{"action": "set_axis", "axis": "Y", "name": "Speed"}]})",
			{{"operations[0].min", "'min' (number) is required for set_axis"}, {"operations[0].max", "'max' (number) is required for set_axis"}}},
		{"absent axis", R"({"asset": "A", "operations": [{"action": "set_axis", "name": "Speed", "min": 0, "max": 1}]})", {{"operations[0].axis", "'axis' must be 'x' or 'y'"}}},
		{"slot track", R"({"asset": "/Game/Anim/AM_X", "operations": [{"action": "add_slot_track", "slot_name": "DefaultSlot"}]})", {}},
		{"sample without y", R"({"asset": "A", "operations": [{"action": "add_sample", "animation": "/Game/A", "x": 1.5}]})", {}},
		{"remove_notify by index", R"({"asset": "A", "operations": [{"action": "remove_notify", "index": 0}]})", {}},
		{"remove_notify with an empty name", R"({"asset": "A", "operations": [{"action": "remove_notify", "name": ""}]})",
			{{"operations[0]", "remove_notify needs either 'index' or 'name'"}}},
		{"numbers quote the action as written", R"({"asset": "A", "operations": [{"action": "Remove_Segment", "index": "two"}]})",
			{{"operations[0].slot", "'slot' is required for Remove_Segment"}, {"operations[0].index", "'index' (number) is required for Remove_Segment"}}},
		{"sections and samples", R"({"asset": "A", "operations": [{"action": "add_section", "name": "Loop", "start_time": "1.5"}, {"action": "edit_sample", "x": 0}, {"action": "remove_sample"}]})",
			{{"operations[1].index", "'index' (number) is required for edit_sample"}, {"operations[2].index", "'index' (number) is required for remove_sample"}}},
	});
}
