/*
 * Runs the argument validators of the asset, reference, log and source tools over tables of cases.
 * Each row holds a label, the arguments as JSON text (nullptr for no arguments object) and the
 * expected errors as pairs of field and message; an empty list means that the arguments must pass.
 * Messages are compared as full texts, so rewording one in a validator means rewording it here
 * too. The string constants hold the long texts that several rows share.
 */
#include "ValidatorCases.h"

namespace
{
	// The end of the message for an unknown class_filter; the rows put the sentence quoting the
	// rejected word in front of it. The list is narrower than what the validator accepts:
	// NiagaraSystem passes below without being named here.
	const char* const ClassFilterList =
		"Use: Blueprint, WidgetBlueprint, AnimBlueprint, UserDefinedStruct, UserDefinedEnum, DataTable, Material, Texture2D, StaticMesh, SkeletalMesh, "
		"SoundWave, World, AnimSequence, AnimMontage, AnimComposite, BlendSpace, BlendSpace1D, AimOffsetBlendSpace, AimOffsetBlendSpace1D, Skeleton";
	// The whole message for an unknown asset_type. It does not quote the rejected value, so
	// nothing has to be put in front of it. The words differ from the search filters:
	// MaterialFunction can be created, while StaticMesh and DataTable appear just in the search
	// list.
	const char* const AssetTypeList =
		"'asset_type' must be one of: Blueprint, WidgetBlueprint, UserDefinedStruct, UserDefinedEnum, Material, MaterialFunction, AnimBlueprint, "
		"AnimMontage, AnimComposite, BlendSpace, BlendSpace1D, AimOffsetBlendSpace, AimOffsetBlendSpace1D, AnimSequence";
	// A message without its subject. The rows put the quoted field name in front, because 'name'
	// in create and 'new_name' in rename and duplicate obey the same identifier rule.
	const char* const IdentifierMessage = "must start with a letter or underscore and contain only alphanumeric characters or underscores";
}

// One of query, class_filter and path is enough, and an empty text counts as absent. An unknown
// filter does not end the check, so a bad path after it is reported too. Letter case is ignored in
// the folder prefix but not in the bare root: "/game/Characters" and "/Game" pass, while "/game"
// is refused. parent_class conflicts with a filter other than Blueprint, yet passes when no filter
// is given.
TEST(AssetValidatorsTest, SearchAssetsNeedsOneCriterionAndKnownFilters)
{
	ExpectCases(&FOrlixAIValidation::ValidateSearchAssets, {
		{"null arguments", nullptr, {NullArguments}},
		{"no criterion", "{}", {{"search", "At least one of 'query', 'class_filter', or 'path' must be provided"}}},
		{"empty criteria count as not given", R"({"query": "", "class_filter": "", "path": ""})", {{"search", "At least one of 'query', 'class_filter', or 'path' must be provided"}}},
		{"query alone", R"({"query": "Player"})", {}},
		{"path alone", R"({"path": "/Game/Blueprints"})", {}},
		{"unknown filter quoted", R"({"class_filter": "NotARealClass"})", {{"class_filter", std::string("Unknown class_filter 'NotARealClass'. ") + ClassFilterList}}},
		{"filter in lower case", R"({"class_filter": "blueprint"})", {}},
		{"filter missing from the message's list", R"({"class_filter": "NiagaraSystem"})", {}},
		{"engine path", R"({"path": "/Engine/Content"})", {{"path", "'path' must start with '/Game/'"}}},
		{"lower-case game folder", R"({"path": "/game/Characters"})", {}},
		{"the game root itself", R"({"path": "/Game"})", {}},
		{"the game root in lower case", R"({"path": "/game"})", {{"path", "'path' must start with '/Game/'"}}},
		{"limit bounds", R"({"query": "Test", "limit": 200})", {}},
		{"limit above", R"({"query": "Test", "limit": 500})", {{"limit", "'limit' must be between 0 and 200 (0 = use default)"}}},
		{"limit as object", R"({"query": "Test", "limit": {}})", {{"limit", "'limit' must be a number"}}},
		{"parent class with a mesh filter", R"({"class_filter": "StaticMesh", "parent_class": "Actor"})",
			{{"parent_class", "'parent_class' filter is only valid when class_filter is 'Blueprint'"}}},
		{"parent class without filter", R"({"query": "Enemy", "parent_class": "Character"})", {}},
		{"everything", R"({"query": "Enemy", "class_filter": "Blueprint", "path": "/Game/Characters", "parent_class": "Character", "limit": 25})", {}},
		{"filter error before path error", R"({"class_filter": "X", "path": "/Engine"})",
			{{"class_filter", std::string("Unknown class_filter 'X'. ") + ClassFilterList}, {"path", "'path' must start with '/Game/'"}}},
	});
	// Each animation and skeleton filter has to be accepted as the sole criterion, so a word
	// dropped from the validator's table fails here under its own name.
	for (const char* Filter : {"AnimSequence", "AnimMontage", "AnimComposite", "BlendSpace", "BlendSpace1D", "AimOffsetBlendSpace",
			 "AimOffsetBlendSpace1D", "Skeleton", "SkeletalMesh", "AnimBlueprint"})
	{
		// For Skeleton the joined text is {"class_filter": "Skeleton"}. The row gets a pointer
		// into Args, so the string is kept in a local that lives through the call.
		const std::string Args = std::string(R"({"class_filter": ")") + Filter + "\"}";
		ExpectCases(&FOrlixAIValidation::ValidateSearchAssets, {{Filter, Args.c_str(), {}}});
	}
}

// An unknown action ends the check, which is why "/Engine/X" earns no error beside "destroy". With
// a known action the errors add up, and the action decides which fields are needed: delete and
// save want the asset path alone, rename also new_name, move also new_path. Action words match in
// any letter case, but messages repeat them as written, hence "required for Rename". "/GameData"
// is refused because the prefix includes the slash after Game.
TEST(AssetValidatorsTest, ManageAssetStopsAtTheActionAndChecksPathsAndNames)
{
	ExpectCases(&FOrlixAIValidation::ValidateManageAsset, {
		{"null arguments", nullptr, {NullArguments}},
		{"no action", R"({"asset_path": "/Game/BP_Test"})", {{"action", "'action' is required"}}},
		{"unknown action, path not looked at", R"({"action": "destroy", "asset_path": "/Engine/X"})",
			{{"action", "'action' must be 'duplicate', 'rename', 'move', 'delete', or 'save'"}}},
		{"delete without path", R"({"action": "delete"})", {{"asset_path", "'asset_path' is required and must be non-empty"}}},
		{"save outside the game folder", R"({"action": "save", "asset_path": "/Engine/BP_Test"})", {{"asset_path", "'asset_path' must start with '/Game/'"}}},
		{"rename without new name, quoted as written", R"({"action": "Rename", "asset_path": "/Game/BP_Test"})", {{"new_name", "'new_name' is required for Rename"}}},
		{"move without new path", R"({"action": "move", "asset_path": "/Game/BP_Test"})", {{"new_path", "'new_path' is required for move"}}},
		{"move to the engine", R"({"action": "move", "asset_path": "/Game/BP_Test", "new_path": "/Engine/Stuff"})", {{"new_path", "'new_path' must start with '/Game/'"}}},
		{"name with blanks", R"({"action": "rename", "asset_path": "/Game/BP_Test", "new_name": "My New Blueprint"})", {{"new_name", std::string("'new_name' ") + IdentifierMessage}}},
		{"duplicate collects all three", R"({"action": "duplicate", "asset_path": "/Engine/A", "new_name": "9Lives", "new_path": "/GameData"})",
			{{"asset_path", "'asset_path' must start with '/Game/'"}, {"new_name", std::string("'new_name' ") + IdentifierMessage}, {"new_path", "'new_path' must start with '/Game/'"}}},
		{"delete", R"({"action": "DELETE", "asset_path": "/Game/BP_Unused"})", {}},
		{"duplicate into a folder", R"({"action": "duplicate", "asset_path": "/Game/BP_Enemy", "new_name": "BP_EnemyRanged", "new_path": "/Game/Characters"})", {}},
		{"move", R"({"action": "move", "asset_path": "/game/BP_Temp", "new_path": "/Game"})", {}},
		{"lower-case game root is refused", R"({"action": "save", "asset_path": "/game"})", {{"asset_path", "'asset_path' must start with '/Game/'"}}},
	});
}

// The type, name and path checks apply to each asset type, and an empty object reports all three.
// The rules of the chosen type come on top: field names and types for structs, distinct entries
// for enumerations, a known blueprint_type for blueprints and a skeleton for animation assets.
// Only AnimBlueprint may replace the skeleton with "template": true; the blendspace1d row sets
// template as well and is still refused.
TEST(AssetValidatorsTest, CreateAssetChecksTypeNamePathAndTheTypesOwnRules)
{
	const std::string HiddenFields = R"({"asset_type": "UserDefinedStruct", "name": "S", "path": "/Game", "fields": [{"name": "P\u0000Q", "type": "int"}, )"
									 R"({"name": "Hp\u202E", "type": "int"}, {"name": ")" + std::string(1024, 'F') + R"(", "type": "int"}]})";
	// The same three faults for enumeration entries, placed elsewhere in the text: U+0000 at
	// position 2, U+200B at position 0, and an entry one character too long.
	const std::string HiddenEntries = R"({"asset_type": "UserDefinedEnum", "name": "E", "path": "/Game", "entries": ["Lo\u0000w", "\u200BHigh", ")" + std::string(1024, 'E') + R"("]})";
	ExpectCases(&FOrlixAIValidation::ValidateCreateAsset, {
		{"null arguments", nullptr, {NullArguments}},
		{"empty object", "{}",
			{{"asset_type", "'asset_type' is required"}, {"name", "'name' is required and must be non-empty"}, {"path", "'path' is required and must be non-empty"}}},
		{"unknown type", R"({"asset_type": "Widget", "name": "MyWidget", "path": "/Game/UI"})", {{"asset_type", AssetTypeList}}},
		{"name with a blank", R"({"asset_type": "Material", "name": "My Blueprint", "path": "/Game/M"})", {{"name", std::string("'name' ") + IdentifierMessage}}},
		{"name starting with a digit", R"({"asset_type": "Material", "name": "3DModel", "path": "/Game/M"})", {{"name", std::string("'name' ") + IdentifierMessage}}},
		{"underscore name", R"({"asset_type": "Material", "name": "_BP_Test_01", "path": "/Game/M"})", {}},
		{"engine path", R"({"asset_type": "Material", "name": "M", "path": "/Engine/Blueprints"})", {{"path", "'path' must start with '/Game/'"}}},
		{"blueprint with parent", R"({"asset_type": "Blueprint", "name": "BP_Enemy", "path": "/Game/Characters", "parent_class": "Character"})", {}},
		{"unknown blueprint kind", R"({"asset_type": "blueprint", "name": "BP_Enemy", "path": "/Game/Characters", "blueprint_type": "widget"})",
			{{"blueprint_type", "'blueprint_type' must be 'normal', 'interface', 'function_library', or 'macro_library'"}}},
		{"blueprint kind with a capital", R"({"asset_type": "Blueprint", "name": "BP_I", "path": "/Game", "blueprint_type": "Interface"})", {}},
		{"duplicate struct field", R"({"asset_type": "UserDefinedStruct", "name": "S_Test", "path": "/Game/Data", "fields": [{"name": "Health", "type": "float"}, {"name": "health", "type": "int"}]})",
			{{"fields[1].name", "Duplicate field name: 'health'"}}},
		{"field without type", R"({"asset_type": "UserDefinedStruct", "name": "S_Test", "path": "/Game/Data", "fields": [{"name": "Health"}]})",
			{{"fields[0].type", "'type' is required for each field"}}},
		{"field problems all reported", R"({"asset_type": "UserDefinedStruct", "name": "S", "path": "/Game", "fields": ["x", {"type": ""}, {"name": "Name", "type": "string"}]})",
			{{"fields[0]", "Field must be a JSON object"}, {"fields[1].name", "'name' is required for each field"}, {"fields[1].type", "'type' is required for each field"}}},
		{"struct without fields", R"({"asset_type": "UserDefinedStruct", "name": "S", "path": "/Game"})", {}},
		{"struct field names with hidden characters or past the engine's length",
			HiddenFields.c_str(),
			{{"fields[0].name", "Invalid field name 'P\\u0000Q': it holds U+0000 at position 1; names may not hold control characters, text-direction marks or zero-width characters"},
				{"fields[1].name", "Invalid field name 'Hp\\u202E': it holds U+202E at position 2; names may not hold control characters, text-direction marks or zero-width characters"},
				{"fields[2].name", "Invalid field name: it is 1024 characters long; a name holds at most 1023"}}},
		{"duplicate enum entry", R"({"asset_type": "UserDefinedEnum", "name": "E_Test", "path": "/Game/Data", "entries": ["Low", "High", "low", ""]})",
			{{"entries[2]", "Duplicate entry: 'low'"}, {"entries[3]", "Entry must be a non-empty string"}}},
		{"distinct entries", R"({"asset_type": "UserDefinedEnum", "name": "E_Test", "path": "/Game/Data", "entries": ["Common", "Rare", "Epic"]})", {}},
		{"enumeration entries with hidden characters or past the engine's length",
			HiddenEntries.c_str(),
			{{"entries[0]", "Invalid entry 'Lo\\u0000w': it holds U+0000 at position 2; names may not hold control characters, text-direction marks or zero-width characters"},
				{"entries[1]", "Invalid entry '\\u200BHigh': it holds U+200B at position 0; names may not hold control characters, text-direction marks or zero-width characters"},
				{"entries[2]", "Invalid entry: it is 1024 characters long; a name holds at most 1023"}}},
		{"montage without skeleton", R"({"asset_type": "AnimMontage", "name": "AM_Attack", "path": "/Game/Anim"})",
			{{"skeleton", "'skeleton' (path to a USkeleton) is required for AnimMontage"}}},
		{"montage with skeleton", R"({"asset_type": "AnimMontage", "name": "AM_Attack", "path": "/Game/Anim", "skeleton": "/Game/Anim/SK_Hero_Skeleton"})", {}},
		{"skeleton message quotes the type as written", R"({"asset_type": "blendspace1d", "name": "BS", "path": "/Game/Anim", "template": true})",
			{{"skeleton", "'skeleton' (path to a USkeleton) is required for blendspace1d"}}},
		{"anim blueprint without skeleton", R"({"asset_type": "AnimBlueprint", "name": "ABP_Hero", "path": "/Game/Anim"})",
			{{"skeleton", "'skeleton' (path to a USkeleton) is required for AnimBlueprint unless 'template' is true"}}},
		{"template anim blueprint", R"({"asset_type": "AnimBlueprint", "name": "ABP_Hero", "path": "/Game/Anim", "template": true})", {}},
		{"anim blueprint with skeleton", R"({"asset_type": "AnimBlueprint", "name": "ABP_Hero", "path": "/Game/Anim", "template": false, "skeleton": "/Game/SK"})", {}},
		{"widget blueprint", R"({"asset_type": "WidgetBlueprint", "name": "WBP_Menu", "path": "/Game/UI"})", {}},
	});
}

// "/Game/../Engine" does begin with "/Game/", so a prefix test alone would let it out of the game
// folder; the path has to be judged segment by segment. A segment that is empty, "." or ".." is
// refused, and so is a backslash. "v1..2" passes because the dots are only part of a segment, and
// a single slash at the end is allowed.
TEST(AssetValidatorsTest, GamePathsThatClimbOrHoldEmptySegmentsAreRefused)
{
	// These refusals reuse the message for a wrong prefix, so the text does not say which of the
	// path rules was broken.
	const std::string PathError = "'path' must start with '/Game/'";
	ExpectCases(&FOrlixAIValidation::ValidateCreateAsset, {
		{"climbs out to the engine", R"({"asset_type": "Material", "name": "M", "path": "/Game/../Engine"})", {{"path", PathError}}},
		{"a dot segment", R"({"asset_type": "Material", "name": "M", "path": "/Game/./UI"})", {{"path", PathError}}},
		{"a double slash", R"({"asset_type": "Material", "name": "M", "path": "/Game//UI"})", {{"path", PathError}}},
		{"a backslash", R"({"asset_type": "Material", "name": "M", "path": "/Game/UI\\Menus"})", {{"path", PathError}}},
		{"one trailing slash is fine", R"({"asset_type": "Material", "name": "M", "path": "/Game/UI/"})", {}},
		{"dots inside a folder name are no segment", R"({"asset_type": "Material", "name": "M", "path": "/Game/v1..2"})", {}},
	});
	// The manage tool follows the same rule for both of its paths. In "/Game/UI/WBP.WBP" the dot
	// separates package and object inside the last segment, so it has to pass. "/Game/.." has no
	// slash after the dots, which shows that the last segment is examined too.
	ExpectCases(&FOrlixAIValidation::ValidateManageAsset, {
		{"asset path climbing out", R"({"action": "delete", "asset_path": "/Game/../Engine/X.X"})", {{"asset_path", "'asset_path' must start with '/Game/'"}}},
		{"object path keeps its dot", R"({"action": "delete", "asset_path": "/Game/UI/WBP.WBP"})", {}},
		{"new path climbing out", R"({"action": "move", "asset_path": "/Game/X", "new_path": "/Game/.."})", {{"new_path", "'new_path' must start with '/Game/'"}}},
	});
}

TEST(AssetValidatorsTest, ReferencesLogsAndSourceFollowTheirWordLists)
{
	// A missing path does not end this check, so all three faults of the last row are listed. The
	// direction is compared without regard to letter case, and a limit of exactly 200 is still
	// inside the range.
	ExpectCases(&FOrlixAIValidation::ValidateGetReferences, {
		{"null arguments", nullptr, {NullArguments}},
		{"empty path", R"({"asset_path": ""})", {{"asset_path", "'asset_path' is required and must be non-empty"}}},
		{"engine path", R"({"asset_path": "/Engine/Content/SomeAsset"})", {{"asset_path", "'asset_path' must start with '/Game/'"}}},
		{"direction with a capital", R"({"asset_path": "/Game/BP_Test", "direction": "Referencers", "limit": 200})", {}},
		{"everything", R"({"asset_path": "/Game/Characters/BP_Enemy", "direction": "dependencies", "recursive": true, "filter_engine": false, "limit": 100})", {}},
		{"three errors in order", R"({"direction": "sideways", "limit": 999})",
			{{"asset_path", "'asset_path' is required and must be non-empty"}, {"direction", "'direction' must be 'dependencies', 'referencers', or 'both'"},
				{"limit", "'limit' must be between 0 and 200 (0 = use default)"}}},
	});
	// No field is required here, so a null arguments object is valid, unlike for the other
	// validators in these tests. A level that is left out passes, but an empty text is a given
	// value that matches none of the words and is refused.
	ExpectCases(&FOrlixAIValidation::ValidateReadLogs, {
		{"null arguments are valid", nullptr, {}},
		{"empty object", "{}", {}},
		{"level in capitals", R"({"level": "ALL"})", {}},
		{"empty level", R"({"level": ""})", {{"level", "'level' must be one of: error, warning, display, all, verbose"}}},
		{"unknown level", R"({"level": "fatal"})", {{"level", "'level' must be one of: error, warning, display, all, verbose"}}},
	});
	// The mode is settled first. An unknown one ends the check, so the bad scope and the limit of
	// -1 in that row go unreported, and a missing one means outline, so "{}" asks for a file.
	// Engine scope needs a pattern of four characters: "*.h" has three and fails, "A.hh" just
	// passes. Unlike game paths, the file is refused for ".." anywhere in its text, even in
	// "Actor..h". The limit reaches 500 here instead of 200.
	ExpectCases(&FOrlixAIValidation::ValidateReadSource, {
		{"null arguments", nullptr, {NullArguments}},
		{"unknown mode stops", R"({"mode": "invalid", "scope": "system", "limit": -1})", {{"mode", "'mode' must be 'find', 'outline', or 'raw'"}}},
		{"find without pattern", R"({"mode": "find"})", {{"pattern", "'pattern' is required for find mode"}}},
		{"short engine pattern", R"({"mode": "find", "pattern": "*.h", "scope": "engine"})", {{"pattern", "'pattern' must be at least 4 characters for engine scope"}}},
		{"short pattern in the project", R"({"mode": "find", "pattern": "*.h"})", {}},
		{"four characters under the engine", R"({"mode": "find", "pattern": "A.hh", "scope": "ENGINE"})", {}},
		{"unknown scope", R"({"mode": "find", "pattern": "Actor.h", "scope": "system"})", {{"scope", "'scope' must be 'project', 'engine', or 'plugins'"}}},
		{"raw without file", R"({"mode": "raw"})", {{"file", "'file' is required for outline/raw modes"}}},
		{"parent step in file", R"({"mode": "raw", "file": "../../etc/passwd"})", {{"file", "'file' must not contain '..'"}}},
		{"two dots inside a name", R"({"mode": "outline", "file": "/src/Actor..h"})", {{"file", "'file' must not contain '..'"}}},
		{"outline with query", R"({"mode": "outline", "file": "/some/path/Actor.h", "query": "Location"})", {}},
		{"raw paging", R"({"mode": "raw", "file": "/some/path/Actor.cpp", "offset": 100, "limit": 200})", {}},
		{"limit above 500", R"({"mode": "raw", "file": "/some/path/Actor.cpp", "limit": 1000})", {{"limit", "'limit' must be between 0 and 500 (0 = use default)"}}},
		{"negative offset", R"({"mode": "raw", "file": "/some/path/Actor.cpp", "offset": -5})", {{"offset", "'offset' must be non-negative"}}},
		{"offset that is no number", R"({"mode": "raw", "file": "F", "offset": []})", {{"offset", "'offset' must be a number"}}},
		{"outline is the default mode", R"({"file": "/some/path/Actor.h"})", {}},
		{"default mode needs a file", "{}", {{"file", "'file' is required for outline/raw modes"}}},
	});
}
