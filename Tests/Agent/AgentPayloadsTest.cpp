// The shipped prompts and tool schemas, checked against the dispatch rows and the validators.

#include "AgentTestSupport.h"

#include "Misc/FileHelper.h"
#include "OrlixAIEmbeddedConfig.h"
#include "OrlixAILLMProvider.h"
#include "OrlixAIValidation.h"
#include "StringPrinters.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

using namespace AgentTest;

namespace
{
	using FValidator = FValidationResult (*)(const TSharedPtr<FJsonObject>&);

	const char* const ToolFiles[] = {"tools_core.json", "tools_extended.json", "tools_project.json", "tools_discovery.json", "tools_material.json", "tools_widget.json"};

	// Uses EXPECT because the fatal ASSERT macros work just in functions that return void. After a
	// failed load the test goes on with whatever was parsed, possibly an empty array, and the
	// failure is already recorded.
	TArray<TSharedPtr<FJsonValue>> LoadToolFile(const char* FileName)
	{
		FString Text;
		EXPECT_TRUE(OrlixAIEmbeddedConfig::TryLoadEmbedded(FromU8(FileName), Text)) << FileName;
		TArray<TSharedPtr<FJsonValue>> Tools;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Tools)) << FileName << " is a JSON array";
		return Tools;
	}

	// Keyed by tool name, so a name that occurs twice overwrites the earlier entry and makes the
	// map smaller. The test that counts the tools relies on this to find duplicates.
	std::map<std::string, TSharedPtr<FJsonObject>> AllTools()
	{
		std::map<std::string, TSharedPtr<FJsonObject>> Tools;
		for (const char* File : ToolFiles)
		{
			for (const TSharedPtr<FJsonValue>& Tool : LoadToolFile(File))
			{
				Tools[U8(Tool->AsObject()->GetStringField(TEXT("name")))] = Tool->AsObject();
			}
		}
		return Tools;
	}

	std::set<std::string> Keys(const TSharedPtr<FJsonObject>& Object)
	{
		std::set<std::string> Names;
		for (const auto& Pair : Object->Values)
		{
			Names.insert(U8(Pair.Key));
		}
		return Names;
	}

	std::set<std::string> Strings(const TArray<TSharedPtr<FJsonValue>>& Values)
	{
		std::set<std::string> Result;
		for (const TSharedPtr<FJsonValue>& Value : Values)
		{
			Result.insert(U8(Value->AsString()));
		}
		return Result;
	}

	const TSharedPtr<FJsonObject>& Schema(const TSharedPtr<FJsonObject>& Tool)
	{
		return Tool->GetObjectField(TEXT("input_schema"));
	}

	// Ties a tool name to its validator and to the full set of top-level properties its schema may
	// declare. The table has 27 rows; the other five of the 32 tools have none: discover_tools,
	// ask_user, update_todos, enter_plan_mode and exit_plan_mode.
	struct FRouteTool
	{
		const char* Name;
		FValidator Validator;
		// The arguments the dispatch passes on, plus "mode" where the tool has modes.
		std::set<std::string> Properties;
	};

	const std::vector<FRouteTool>& RouteTools()
	{
		using V = FOrlixAIValidation;
		static const std::vector<FRouteTool> Tools = {
			{"read_blueprint", &V::ValidateReadBlueprint, {"blueprint", "mode", "graph", "nodes", "include_linked", "offset", "limit"}},
			{"write_blueprint", &V::ValidateWriteBlueprint, {"blueprint", "graph", "t3d"}},
			{"compile_blueprint", &V::ValidateCompileBlueprint, {"blueprint"}},
			{"edit_blueprint", &V::ValidateEditBlueprint, {"blueprint", "graph", "operations", "atomic"}},
			{"search_assets", &V::ValidateSearchAssets, {"query", "class_filter", "path", "parent_class", "limit"}},
			{"insert_node", &V::ValidateInsertNode, {"blueprint", "node", "graph", "class", "connect_from", "connect_to"}},
			{"read_source", &V::ValidateReadSource, {"mode", "file", "pattern", "scope", "query", "offset", "limit"}},
			{"read_logs", &V::ValidateReadLogs, {"pattern", "level", "category", "lines", "tail"}},
			{"manage_blueprint", &V::ValidateManageBlueprint, {"blueprint", "operations"}},
			{"manage_components", &V::ValidateManageComponents, {"blueprint", "operations"}},
			{"manage_state_machine", &V::ValidateStateMachine, {"blueprint", "operations", "state_machine"}},
			{"layout_graph", &V::ValidateLayoutGraph, {"blueprint", "graph", "nodes"}},
			{"get_references", &V::ValidateGetReferences, {"asset_path", "direction", "recursive", "filter_engine", "limit"}},
			{"create_asset", &V::ValidateCreateAsset,
				{"asset_type", "name", "path", "parent_class", "blueprint_type", "root_widget", "fields", "entries", "is_bitflags", "skeleton", "template"}},
			{"manage_asset", &V::ValidateManageAsset, {"action", "asset_path", "new_name", "new_path"}},
			{"manage_animation", &V::ValidateAnimation, {"asset", "operations"}},
			{"search_nodes", &V::ValidateSearchNodes, {"query", "blueprint", "graph", "category", "class", "include_pins", "limit"}},
			{"inspect_class", &V::ValidateInspectClass, {"class_name", "filter", "include_inherited", "category", "query", "limit"}},
			{"read_material", &V::ValidateReadMaterial, {"material", "mode"}},
			{"create_material_expression", &V::ValidateCreateMaterialExpression, {"material", "node", "pos_x", "pos_y", "parameter_name"}},
			{"edit_material", &V::ValidateEditMaterial, {"material", "operations", "atomic"}},
			{"compile_material", &V::ValidateCompileMaterial, {"material"}},
			{"create_material_instance", &V::ValidateCreateMaterialInstance, {"name", "path", "parent"}},
			{"set_material_instance_parameter", &V::ValidateSetMaterialInstanceParameter, {"instance", "parameters"}},
			{"manage_material", &V::ValidateManageMaterial, {"material", "blend_mode", "shading_model", "domain", "two_sided"}},
			{"read_widget", &V::ValidateReadWidget, {"widget", "mode"}},
			{"edit_widget", &V::ValidateEditWidget, {"widget", "operations"}},
		};
		return Tools;
	}
}

// The core names are compared as a vector, so their order counts; the other files are compared as
// sets. Count adds up array entries, 13 core and 19 others, while AllTools counts distinct names.
// A name used twice would raise the first figure but not the second, so both must be 32.
TEST(AgentPayloadsTest, ThirtyTwoUniqueToolsWithTheDecidedCore)
{
	std::vector<std::string> Core;
	for (const TSharedPtr<FJsonValue>& Tool : LoadToolFile("tools_core.json"))
	{
		Core.push_back(U8(Tool->AsObject()->GetStringField(TEXT("name"))));
	}
	EXPECT_EQ(Core, (std::vector<std::string>{"read_blueprint", "write_blueprint", "compile_blueprint", "edit_blueprint", "search_assets", "discover_tools", "insert_node",
						"read_source", "read_logs", "ask_user", "update_todos", "enter_plan_mode", "exit_plan_mode"}));
	const std::map<std::string, std::set<std::string>> Categories = {
		{"tools_extended.json", {"manage_blueprint", "manage_components", "manage_state_machine", "layout_graph"}},
		{"tools_project.json", {"get_references", "create_asset", "manage_asset", "manage_animation"}},
		{"tools_discovery.json", {"search_nodes", "inspect_class"}},
		{"tools_material.json", {"read_material", "create_material_expression", "edit_material", "compile_material", "create_material_instance",
									"set_material_instance_parameter", "manage_material"}},
		{"tools_widget.json", {"read_widget", "edit_widget"}},
	};
	size_t Count = Core.size();
	for (const auto& [File, Expected] : Categories)
	{
		SCOPED_TRACE(File);
		std::set<std::string> Names;
		for (const TSharedPtr<FJsonValue>& Tool : LoadToolFile(File.c_str()))
		{
			Names.insert(U8(Tool->AsObject()->GetStringField(TEXT("name"))));
			++Count;
		}
		EXPECT_EQ(Names, Expected);
	}
	EXPECT_EQ(Count, 32u);
	EXPECT_EQ(AllTools().size(), 32u) << "every name once";
	for (const auto& [Name, Tool] : AllTools())
	{
		SCOPED_TRACE(Name);
		EXPECT_FALSE(Tool->GetStringField(TEXT("description")).IsEmpty());
		EXPECT_EQ(U8(Schema(Tool)->GetStringField(TEXT("type"))), "object");
		EXPECT_TRUE(Schema(Tool)->HasTypedField<EJson::Object>(TEXT("properties")));
		for (const std::string& Required : Strings(Schema(Tool)->GetArrayField(TEXT("required"))))
		{
			EXPECT_TRUE(Keys(Schema(Tool)->GetObjectField(TEXT("properties"))).count(Required)) << Required << " is a property";
		}
	}
}

// A new argument has to be added to the schema and to the row together, since the property sets
// must be equal. The required list is not written down here: it is derived by calling the
// validator with an empty object and collecting the fields it complains about.
TEST(AgentPayloadsTest, RouteToolSchemasMatchTheirRowsAndValidators)
{
	const std::map<std::string, TSharedPtr<FJsonObject>> Tools = AllTools();
	// Requirements that hold only in some modes stay optional in the schema.
	const std::set<std::pair<std::string, std::string>> Conditional = {{"read_source", "file"}};
	for (const FRouteTool& Row : RouteTools())
	{
		SCOPED_TRACE(Row.Name);
		ASSERT_TRUE(Tools.count(Row.Name));
		const TSharedPtr<FJsonObject>& ToolSchema = Schema(Tools.at(Row.Name));
		EXPECT_EQ(Keys(ToolSchema->GetObjectField(TEXT("properties"))), Row.Properties);

		// Both ways: what the validator demands of an empty call is exactly what the schema requires.
		std::set<std::string> Demanded;
		// Errors is a data member, so binding the loop to it keeps the whole temporary result
		// alive. Through a function that returns a reference, the result could be destroyed before
		// the loop body runs.
		for (const FValidationError& Error : Row.Validator(MakeShared<FJsonObject>()).Errors)
		{
			const std::string Field = U8(Error.Field);
			// Errors about anything that is not a top-level property are left out, as they have no
			// counterpart in the required list. The file argument of read_source is left out too,
			// because it is needed in some modes and not in others.
			if (Row.Properties.count(Field) && !Conditional.count({Row.Name, Field}))
			{
				Demanded.insert(Field);
			}
		}
		EXPECT_EQ(Strings(ToolSchema->GetArrayField(TEXT("required"))), Demanded);
	}
}

// An option that a tool's reply tells the model to pass must be one its schema declares, or the model cannot pass it.
TEST(AgentPayloadsTest, EveryOptionAToolsMessagesSuggestIsInItsSchema)
{
	struct FSuggestion
	{
		const char* Words;
		const char* Tool;
		std::vector<const char*> Path;
	};
	const FSuggestion Suggestions[] = {
		{"pass splice=true", "insert_node", {"connect_from", "splice"}},
		{"set template:true", "create_asset", {"template"}},
	};
	const std::map<std::string, TSharedPtr<FJsonObject>> Tools = AllTools();
	for (const FSuggestion& Suggestion : Suggestions)
	{
		SCOPED_TRACE(Suggestion.Words);
		// Walks down one level for each name in the path. For insert_node it takes connect_from
		// from the properties of the schema, then looks for splice in the properties of
		// connect_from itself. Tools keeps the whole tree alive, so the pointers into it stay
		// valid while Level moves on.
		TSharedPtr<FJsonObject> Level = Schema(Tools.at(Suggestion.Tool));
		for (const char* Name : Suggestion.Path)
		{
			const TSharedPtr<FJsonObject>* Properties = nullptr;
			ASSERT_TRUE(Level->TryGetObjectField(TEXT("properties"), Properties)) << Name;
			const TSharedPtr<FJsonObject>* Next = nullptr;
			ASSERT_TRUE((*Properties)->TryGetObjectField(FromU8(Name), Next)) << Name << " is not declared";
			Level = *Next;
		}
	}

	// Every such suggestion in the handlers' messages is one of the rows above.
	const std::regex SuggestionPattern(R"((pass|set) [a-z_]+(=|:)(true|false))");
	std::set<std::string> Listed;
	for (const FSuggestion& Suggestion : Suggestions)
	{
		Listed.insert(Suggestion.Words);
	}
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(ORLIX_SOURCE_DIR "/Source/OrlixAI/Private"))
	{
		if (Entry.path().extension() != ".cpp")
		{
			continue;
		}
		std::ifstream File(Entry.path());
		const std::string Text((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
		// The iterator refers into Text, which must therefore outlive the loop. A
		// default-constructed iterator marks the end.
		for (std::sregex_iterator Match(Text.begin(), Text.end(), SuggestionPattern), End; Match != End; ++Match)
		{
			EXPECT_TRUE(Listed.count(Match->str())) << Entry.path().filename() << " suggests \"" << Match->str() << "\", which no row checks";
		}
	}
}

// Applies to the tools that take an operations array; the others are skipped. The enum is checked
// from both sides: the validator must accept each action in it, and where its refusal lists the
// known actions, that list must hold the same names.
TEST(AgentPayloadsTest, BatchActionEnumsMatchTheValidators)
{
	const std::map<std::string, TSharedPtr<FJsonObject>> Tools = AllTools();
	for (const FRouteTool& Row : RouteTools())
	{
		const TSharedPtr<FJsonObject>& Properties = Schema(Tools.at(Row.Name))->GetObjectField(TEXT("properties"));
		if (!Properties->HasField(TEXT("operations")))
		{
			continue;
		}
		SCOPED_TRACE(Row.Name);
		const TSharedPtr<FJsonObject>& Items = Properties->GetObjectField(TEXT("operations"))->GetObjectField(TEXT("items"));
		EXPECT_EQ(Strings(Items->GetArrayField(TEXT("required"))), std::set<std::string>{"action"});
		const std::set<std::string> Enum = Strings(Items->GetObjectField(TEXT("properties"))->GetObjectField(TEXT("action"))->GetArrayField(TEXT("enum")));
		ASSERT_FALSE(Enum.empty());
		// Sends a call with one operation and nothing else, so errors about missing arguments are
		// to be expected and are ignored. Just the error on operations[0].action tells whether the
		// action is known; an empty string means that the validator raised none.
		const auto UnknownActionError = [&Row](const std::string& Action) -> std::string {
			const TSharedPtr<FJsonObject> Args = ParseObject(std::string(R"({"operations":[{"action":")") + Action + R"("}]})");
			for (const FValidationError& Error : Row.Validator(Args).Errors)
			{
				if (U8(Error.Field) == "operations[0].action")
				{
					return U8(Error.Message);
				}
			}
			return std::string();
		};
		for (const std::string& Action : Enum)
		{
			EXPECT_EQ(UnknownActionError(Action), "") << Action << " is an action the validator knows";
		}
		// Where the validator lists its actions, the list is the enum.
		const std::string Refusal = UnknownActionError("no_such_action");
		ASSERT_FALSE(Refusal.empty());
		// The name has 14 characters, so adding 15 skips it and the character right after it. A
		// colon or parenthesis in front of the name is thus not mistaken for the start of the
		// list.
		const size_t ListStart = Refusal.find_first_of(":(", Refusal.find("no_such_action") + 15);
		// Without a delimiter or a comma the message is taken to list no actions, and the
		// comparison is left out.
		if (ListStart != std::string::npos && Refusal.find(',') != std::string::npos)
		{
			std::string List = Refusal.substr(ListStart + 1);
			// The order matters, because the single space would otherwise strip the first
			// character of the longest prefix and keep it from matching. For example, the rest
			// "expected add, remove)" loses its prefix here and its parenthesis below, which
			// leaves "add, remove".
			for (const char* Prefix : {" Must be one of: ", "expected ", " "})
			{
				if (List.rfind(Prefix, 0) == 0)
				{
					List = List.substr(std::string(Prefix).size());
				}
			}
			if (!List.empty() && List.back() == ')')
			{
				List.pop_back();
			}
			std::set<std::string> Listed;
			// With "add, remove" the first pass finds the separator at 3, stores add and moves
			// Start to 5. The second finds none; substr then cuts at the end of the string, remove
			// is stored, and Start is set to the size, which ends the loop.
			for (size_t Start = 0; Start < List.size();)
			{
				const size_t End = List.find(", ", Start);
				Listed.insert(List.substr(Start, End - Start));
				Start = End == std::string::npos ? List.size() : End + 2;
			}
			EXPECT_EQ(Listed, Enum) << Refusal;
		}
	}
}

// Each body must carry all core tools in the same order, with the name at the top level of each
// entry, whichever provider the model name selects.
TEST(AgentPayloadsTest, TheToolArrayGoesThroughEachProvidersBody)
{
	const TArray<TSharedPtr<FJsonValue>> Core = LoadToolFile("tools_core.json");
	const TArray<TSharedPtr<FJsonValue>> Messages = ParseArray(TEXT(R"([{"role":"user","content":"hi"}])"));
	for (const TCHAR* Model : {TEXT("claude-sonnet-4-6"), TEXT("gpt-5"), TEXT("minimax-m3")})
	{
		SCOPED_TRACE(U8(Model));
		FOrlixAIAgentConfig Config;
		Config.Model = Model;
		FLLMRequestShape Shape;
		TArray<TSharedPtr<FJsonValue>> Copy = Messages;
		const TSharedPtr<FJsonObject> Body = MakeProviderForModel(Model)->BuildRequestBody(Config, Copy, Core, TEXT("system"), Shape);
		const TArray<TSharedPtr<FJsonValue>>& Tools = Body->GetArrayField(TEXT("tools"));
		ASSERT_EQ(Tools.Num(), Core.Num());
		for (int32 Index = 0; Index < Tools.Num(); ++Index)
		{
			EXPECT_EQ(Tools[Index]->AsObject()->GetStringField(TEXT("name")), Core[Index]->AsObject()->GetStringField(TEXT("name")));
		}
	}
}

TEST_F(FAgentTest, TheRunLoadsThePromptsAndTheFirstProjectContextFile)
{
	// Both files must exist before the run starts. They lie in the same directory, and the prompt
	// checks below expect the text of ORLIX.md and not that of AGENTS.md, so one file is used and
	// not a mixture.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("Use British spelling.")), *(Project.GetDir() / TEXT("ORLIX.md"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("Not this one.")), *(Project.GetDir() / TEXT("AGENTS.md"))));
	FOrlixAIAgentConfig Config = MakeConfig();
	// With no steps allowed the run needs no model reply, and none is queued. The session's first
	// entry is still written, and it holds the system prompt and the tools.
	Config.MaxSteps = 0;
	FOrlixAIAgent Agent(Module, Config);
	FRecordedEvents Events;
	RunOnWorker(Agent, TEXT("task"), Events);
	const TSharedPtr<FJsonObject> Start = SessionEntries(Agent.GetSessionId())[0];
	const std::string Prompt = U8(Start->GetStringField(TEXT("system_prompt")));
	EXPECT_EQ(Prompt.rfind("## Identity", 0), 0u);
	EXPECT_NE(Prompt.find("\n\n## Tool errors"), std::string::npos);
	EXPECT_NE(Prompt.find("\n\n## Tips"), std::string::npos);
	EXPECT_NE(Prompt.find("\n\n## Project Context\nUse British spelling."), std::string::npos);
	EXPECT_EQ(Prompt.find("Not this one."), std::string::npos);
	for (const char* Taught : {"discover_tools", "enter_plan_mode", "exit_plan_mode", "ask_user", "error_code"})
	{
		EXPECT_NE(Prompt.find(Taught), std::string::npos) << Taught;
	}
	// The 13 tools are as many as the core file holds; those of the other files are not part of
	// the start entry.
	EXPECT_EQ(Start->GetArrayField(TEXT("tools")).Num(), 13);

	FString Compact;
	ASSERT_TRUE(OrlixAIEmbeddedConfig::TryLoadEmbedded(TEXT("compact_prompt.txt"), Compact));
	const int32 Analysis = Compact.Find(TEXT("<analysis>"));
	const int32 Summary = Compact.Find(TEXT("<summary>"));
	// Both positions are checked against INDEX_NONE first. It is -1, so a missing analysis tag
	// would otherwise count as standing before the summary.
	EXPECT_TRUE(Analysis != INDEX_NONE && Summary != INDEX_NONE && Analysis < Summary) << "analysis first, then the summary";
}
