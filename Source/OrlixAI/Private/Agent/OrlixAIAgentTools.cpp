// Tool dispatch: the agent's own tools (plan mode, ask_user, update_todos, discover_tools) and the route tools,
// which run the module's handlers in-process after their validator.

#include "OrlixAIAgent.h"

#include "Agent/OrlixAIAgentJson.h"
#include "Agent/OrlixAIPlanFile.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/DateTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"
#include "OrlixAIValidation.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Server/OrlixAIToolRoutes.h"

namespace
{
	// Thirty minutes. When it runs out, HandleAskUserTool still replies with success, but with
	// answered set to false, so the run goes on without the user.
	constexpr double AskUserTimeoutSeconds = 1800.0;
	// Longest single wait on AnswerEvent. It bounds how late the waiting loop notices
	// bAbortRequested, which this file's loop only reads between waits.
	constexpr uint32 AskUserPollMs = 200;
	// Number of leading hex digits kept from a new GUID's 32, enough to tell apart plan files
	// whose titles give the same slug.
	constexpr int32 PlanHashChars = 8;

	using FToolValidator = FValidationResult (*)(const TSharedPtr<FJsonObject>&);

	/** How one argument reaches a handler: copied with its JSON type when present, or given a default or fixed value. */
	struct FToolArgument
	{
		// The same name is used to read the call's arguments and to write the handler's, so a
		// handler has to expect the key as the tool spells it.
		const TCHAR* Key;
		EJson Type;
		/** Used when the call lacks the key; null for none. */
		const TCHAR* Default = nullptr;
		/** Always passed as true, whatever the call says. */
		bool bAlwaysTrue = false;
	};

	/** One row of the dispatch table: a tool (in one mode, for the read tools) and the handler that serves it. */
	struct FRouteTool
	{
		// Compared with the called name without regard to case. A tool may own several rows when
		// they differ in Mode.
		const TCHAR* Tool;
		/** The "mode" this row serves; null for every other mode. */
		const TCHAR* Mode;
		// Runs on the call's full arguments, before BuildHandlerArguments cuts them down to the
		// row's keys, so it can also judge keys such as "mode" that the handler may not receive.
		FToolValidator Validator;
		/** Entry of the handler table. */
		const TCHAR* Route;
		// The complete list of keys the handler can receive. A new handler parameter has to be
		// added here as well, or the call's value is silently left out.
		TArray<FToolArgument> Arguments;
	};

	// The table is built on the first call and lives until the program ends, which is why
	// FindRouteTool can hand out pointers into it. Each Route string has to name an entry that
	// OrlixAIToolRoutes::FindRoute knows, because ExecuteTool checks the result.
	const TArray<FRouteTool>& RouteTools()
	{
		using V = FOrlixAIValidation;
		// Short names for the JSON types keep the rows below readable. An entry with a third value
		// has a default: {"graph", S, ""} sends an empty graph when the call has none, while
		// {"strip", B, nullptr, true} sends true in every case.
		constexpr EJson S = EJson::String;
		constexpr EJson N = EJson::Number;
		constexpr EJson B = EJson::Boolean;
		constexpr EJson A = EJson::Array;
		constexpr EJson O = EJson::Object;
		static const TArray<FRouteTool> Rows = {
			{TEXT("read_blueprint"), TEXT("t3d"), &V::ValidateReadBlueprint, TEXT("/api/v1/export_t3d"),
				{{TEXT("blueprint"), S}, {TEXT("graph"), S, TEXT("")}, {TEXT("strip"), B, nullptr, true}, {TEXT("nodes"), A}, {TEXT("include_linked"), B},
					{TEXT("offset"), N}, {TEXT("limit"), N}}},
			{TEXT("read_blueprint"), TEXT("overview"), &V::ValidateReadBlueprint, TEXT("blueprint_overview"), {{TEXT("blueprint"), S}}},
			{TEXT("read_blueprint"), nullptr, &V::ValidateReadBlueprint, TEXT("/api/v1/describe_graph"), {{TEXT("blueprint"), S}, {TEXT("graph"), S, TEXT("")}}},
			{TEXT("read_material"), TEXT("overview"), &V::ValidateReadMaterial, TEXT("/api/v1/material_overview"), {{TEXT("material"), S}}},
			{TEXT("read_material"), nullptr, &V::ValidateReadMaterial, TEXT("/api/v1/describe_material"), {{TEXT("material"), S}}},
			{TEXT("read_widget"), TEXT("overview"), &V::ValidateReadWidget, TEXT("/api/v1/widget_overview"), {{TEXT("widget"), S}}},
			{TEXT("read_widget"), nullptr, &V::ValidateReadWidget, TEXT("/api/v1/describe_widget"), {{TEXT("widget"), S}}},
			{TEXT("edit_widget"), nullptr, &V::ValidateEditWidget, TEXT("/api/v1/edit_widget"), {{TEXT("widget"), S}, {TEXT("operations"), A}}},
			{TEXT("compile_material"), nullptr, &V::ValidateCompileMaterial, TEXT("/api/v1/compile_material"), {{TEXT("material"), S}}},
			{TEXT("create_material_expression"), nullptr, &V::ValidateCreateMaterialExpression, TEXT("/api/v1/create_material_expression"),
				{{TEXT("material"), S}, {TEXT("node"), S}, {TEXT("pos_x"), N}, {TEXT("pos_y"), N}, {TEXT("parameter_name"), S}}},
			{TEXT("edit_material"), nullptr, &V::ValidateEditMaterial, TEXT("/api/v1/edit_material"), {{TEXT("material"), S}, {TEXT("operations"), A}, {TEXT("atomic"), B}}},
			{TEXT("create_material_instance"), nullptr, &V::ValidateCreateMaterialInstance, TEXT("/api/v1/create_material_instance"),
				{{TEXT("name"), S}, {TEXT("path"), S}, {TEXT("parent"), S}}},
			{TEXT("set_material_instance_parameter"), nullptr, &V::ValidateSetMaterialInstanceParameter, TEXT("/api/v1/set_material_instance_parameter"),
				{{TEXT("instance"), S}, {TEXT("parameters"), A}}},
			{TEXT("manage_material"), nullptr, &V::ValidateManageMaterial, TEXT("/api/v1/manage_material"),
				{{TEXT("material"), S}, {TEXT("blend_mode"), S}, {TEXT("shading_model"), S}, {TEXT("domain"), S}, {TEXT("two_sided"), B}}},
			{TEXT("write_blueprint"), nullptr, &V::ValidateWriteBlueprint, TEXT("/api/v1/inject_t3d"), {{TEXT("blueprint"), S}, {TEXT("graph"), S, TEXT("")}, {TEXT("t3d"), S}}},
			{TEXT("compile_blueprint"), nullptr, &V::ValidateCompileBlueprint, TEXT("/api/v1/compile"), {{TEXT("blueprint"), S}}},
			{TEXT("edit_blueprint"), nullptr, &V::ValidateEditBlueprint, TEXT("/api/v1/edit_graph"),
				{{TEXT("blueprint"), S}, {TEXT("graph"), S, TEXT("")}, {TEXT("operations"), A}, {TEXT("atomic"), B}}},
			{TEXT("manage_blueprint"), nullptr, &V::ValidateManageBlueprint, TEXT("/api/v1/manage_blueprint"), {{TEXT("blueprint"), S}, {TEXT("operations"), A}}},
			{TEXT("manage_state_machine"), nullptr, &V::ValidateStateMachine, TEXT("/api/v1/manage_state_machine"),
				{{TEXT("blueprint"), S}, {TEXT("operations"), A}, {TEXT("state_machine"), S}}},
			{TEXT("manage_animation"), nullptr, &V::ValidateAnimation, TEXT("/api/v1/manage_animation"), {{TEXT("asset"), S}, {TEXT("operations"), A}}},
			{TEXT("layout_graph"), nullptr, &V::ValidateLayoutGraph, TEXT("/api/v1/layout_graph"), {{TEXT("blueprint"), S}, {TEXT("graph"), S}, {TEXT("nodes"), A}}},
			{TEXT("manage_components"), nullptr, &V::ValidateManageComponents, TEXT("/api/v1/manage_components"), {{TEXT("blueprint"), S}, {TEXT("operations"), A}}},
			{TEXT("search_assets"), nullptr, &V::ValidateSearchAssets, TEXT("/api/v1/search_assets"),
				{{TEXT("query"), S}, {TEXT("class_filter"), S}, {TEXT("path"), S}, {TEXT("parent_class"), S}, {TEXT("limit"), N}}},
			{TEXT("get_references"), nullptr, &V::ValidateGetReferences, TEXT("/api/v1/get_references"),
				{{TEXT("asset_path"), S}, {TEXT("direction"), S}, {TEXT("recursive"), B}, {TEXT("filter_engine"), B}, {TEXT("limit"), N}}},
			{TEXT("inspect_class"), nullptr, &V::ValidateInspectClass, TEXT("/api/v1/inspect_class"),
				{{TEXT("class_name"), S}, {TEXT("filter"), S}, {TEXT("include_inherited"), B}, {TEXT("category"), S}, {TEXT("query"), S}, {TEXT("limit"), N}}},
			{TEXT("read_source"), nullptr, &V::ValidateReadSource, TEXT("/api/v1/read_source"),
				{{TEXT("mode"), S}, {TEXT("file"), S}, {TEXT("pattern"), S}, {TEXT("scope"), S}, {TEXT("query"), S}, {TEXT("offset"), N}, {TEXT("limit"), N}}},
			{TEXT("read_logs"), nullptr, &V::ValidateReadLogs, TEXT("/api/v1/read_logs"),
				{{TEXT("pattern"), S}, {TEXT("level"), S}, {TEXT("category"), S}, {TEXT("lines"), N}, {TEXT("tail"), B}}},
			{TEXT("create_asset"), nullptr, &V::ValidateCreateAsset, TEXT("/api/v1/create_asset"),
				{{TEXT("asset_type"), S}, {TEXT("name"), S}, {TEXT("path"), S}, {TEXT("parent_class"), S}, {TEXT("blueprint_type"), S}, {TEXT("root_widget"), S},
					{TEXT("fields"), A}, {TEXT("entries"), A}, {TEXT("is_bitflags"), B}, {TEXT("skeleton"), S}, {TEXT("template"), B}}},
			{TEXT("manage_asset"), nullptr, &V::ValidateManageAsset, TEXT("/api/v1/manage_asset"),
				{{TEXT("action"), S}, {TEXT("asset_path"), S}, {TEXT("new_name"), S}, {TEXT("new_path"), S}}},
			{TEXT("search_nodes"), nullptr, &V::ValidateSearchNodes, TEXT("/api/v1/search_nodes"),
				{{TEXT("query"), S}, {TEXT("blueprint"), S}, {TEXT("graph"), S}, {TEXT("category"), S}, {TEXT("class"), S}, {TEXT("include_pins"), B}, {TEXT("limit"), N}}},
			{TEXT("insert_node"), nullptr, &V::ValidateInsertNode, TEXT("/api/v1/insert_node"),
				{{TEXT("blueprint"), S}, {TEXT("node"), S}, {TEXT("graph"), S}, {TEXT("class"), S}, {TEXT("connect_from"), O}, {TEXT("connect_to"), O}}},
		};
		return Rows;
	}

	/** The row for a tool name and the call's mode: the row of that mode, else the tool's any-mode row. */
	const FRouteTool* FindRouteTool(const FString& ToolName, const TSharedPtr<FJsonObject>& Args)
	{
		// Mode stays empty when the arguments are null or lack the key, and then only a row
		// without a mode can match. Tools such as read_source have no row per mode; they get
		// "mode" passed through as an ordinary argument instead.
		FString Mode;
		if (Args.IsValid())
		{
			Args->TryGetStringField(TEXT("mode"), Mode);
		}
		// Remembered rather than returned at once, so a row for the exact mode wins wherever it
		// stands in the table. For read_blueprint, mode "overview" returns the blueprint_overview
		// row, while a missing or unlisted mode falls back to describe_graph.
		const FRouteTool* AnyMode = nullptr;
		for (const FRouteTool& Row : RouteTools())
		{
			if (!ToolName.Equals(Row.Tool, ESearchCase::IgnoreCase))
			{
				continue;
			}
			if (Row.Mode == nullptr)
			{
				AnyMode = &Row;
			}
			else if (Mode.Equals(Row.Mode, ESearchCase::IgnoreCase))
			{
				return &Row;
			}
		}
		return AnyMode;
	}

	/** The handler's argument object: only the row's keys, each with its JSON type. */
	TSharedPtr<FJsonObject> BuildHandlerArguments(const FRouteTool& Row, const TSharedPtr<FJsonObject>& Args)
	{
		TSharedPtr<FJsonObject> Built = MakeShared<FJsonObject>();
		for (const FToolArgument& Argument : Row.Arguments)
		{
			const FString Key(Argument.Key);
			// Tested before the call's own value is looked at, so a call that sends "strip": false
			// still reaches the handler with strip set to true.
			if (Argument.bAlwaysTrue)
			{
				Built->SetBoolField(Key, true);
				continue;
			}
			const bool bPresent = Args.IsValid() && Args->HasField(Argument.Key);
			if (!bPresent)
			{
				// Defaults are written as strings, so they only suit arguments of type String.
				// Without a default the key stays absent and the handler sees that it was not
				// given.
				if (Argument.Default)
				{
					Built->SetStringField(Key, Argument.Default);
				}
				continue;
			}
			// The TryGet calls convert where the JSON library can, so "limit": "20" arrives as the
			// number 20. A value that cannot be converted, such as a JSON null for "graph", is
			// left out, and the default is not used for it either, because the key was present.
			switch (Argument.Type)
			{
			case EJson::String:
			{
				FString Value;
				if (Args->TryGetStringField(Argument.Key, Value))
				{
					Built->SetStringField(Key, Value);
				}
				break;
			}
			case EJson::Number:
			{
				double Value = 0.0;
				if (Args->TryGetNumberField(Argument.Key, Value))
				{
					Built->SetNumberField(Key, Value);
				}
				break;
			}
			case EJson::Boolean:
			{
				bool bValue = false;
				if (Args->TryGetBoolField(Argument.Key, bValue))
				{
					Built->SetBoolField(Key, bValue);
				}
				break;
			}
			case EJson::Array:
			{
				const TArray<TSharedPtr<FJsonValue>>* Value = nullptr;
				if (Args->TryGetArrayField(Argument.Key, Value))
				{
					Built->SetArrayField(Key, *Value);
				}
				break;
			}
			// Reached for Object, the one remaining type the table uses, as in connect_from and
			// connect_to of insert_node. The nested object is shared with the call's arguments,
			// not copied.
			default:
			{
				const TSharedPtr<FJsonObject>* Value = nullptr;
				if (Args->TryGetObjectField(Argument.Key, Value))
				{
					Built->SetObjectField(Key, *Value);
				}
				break;
			}
			}
		}
		return Built;
	}

	/** A batch argument sent as the text of a JSON array becomes that array; anything else stays for the validator. */
	void NormaliseBatchArgument(const TSharedPtr<FJsonObject>& Args, const TCHAR* Key)
	{
		// The type is checked as well as the conversion, because TryGetString would also turn a
		// number or a boolean into text. A real array leaves here untouched.
		const TSharedPtr<FJsonValue> Field = Args->TryGetField(Key);
		FString Text;
		if (!Field.IsValid() || Field->Type != EJson::String || !Field->TryGetString(Text))
		{
			return;
		}
		const FString Trimmed = Text.TrimStartAndEnd();
		TArray<TSharedPtr<FJsonValue>> Parsed;
		// The bracket test keeps plain text away from the parser. For example, the text "
		// [{"action":"x"}] " is trimmed, parsed and stored as an array of one object, while
		// "[oops" fails to parse and stays a string.
		if (Trimmed.StartsWith(TEXT("[")) && FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Trimmed), Parsed))
		{
			// Replaces the field in the caller's own object, so the validator and
			// BuildHandlerArguments both see the array afterwards.
			Args->SetArrayField(Key, Parsed);
		}
	}

	// A named group of tools that discover_tools can load with one call.
	struct FToolCategory
	{
		const TCHAR* Name;
		// Looked up as keys of ExtendedToolSchemas. A name without a schema there is reported to
		// the model as not yet available rather than offered.
		TArray<const TCHAR*> Tools;
	};

	// HandleDiscoverTools tries these names before single tool names, so a category must not share
	// its name with a tool, or that tool could no longer be loaded by itself.
	const TArray<FToolCategory>& ToolCategories()
	{
		static const TArray<FToolCategory> Categories = {
			{TEXT("blueprint_tools"), {TEXT("manage_blueprint"), TEXT("manage_components"), TEXT("manage_state_machine"), TEXT("layout_graph")}},
			{TEXT("project_tools"), {TEXT("get_references"), TEXT("create_asset"), TEXT("manage_asset"), TEXT("manage_animation")}},
			{TEXT("discovery_tools"), {TEXT("search_nodes"), TEXT("inspect_class")}},
			{TEXT("material_tools"), {TEXT("read_material"), TEXT("create_material_expression"), TEXT("edit_material"), TEXT("compile_material"),
				TEXT("create_material_instance"), TEXT("set_material_instance_parameter"), TEXT("manage_material")}},
			{TEXT("widget_tools"), {TEXT("read_widget"), TEXT("edit_widget")}},
		};
		return Categories;
	}

	// Wraps each string as a JSON value and keeps the order, since FJsonObject array fields take
	// values rather than plain strings.
	TArray<TSharedPtr<FJsonValue>> AgentToolsStringArray(const TArray<FString>& Strings)
	{
		TArray<TSharedPtr<FJsonValue>> Values;
		for (const FString& String : Strings)
		{
			Values.Add(MakeShared<FJsonValueString>(String));
		}
		return Values;
	}

	// Returns an empty string when the definition is null, is not an object or has no description,
	// so callers can store the result without a check.
	FString AgentToolsDescription(const TSharedPtr<FJsonValue>& Definition)
	{
		FString Description;
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (Definition.IsValid() && Definition->TryGetObject(Object))
		{
			(*Object)->TryGetStringField(TEXT("description"), Description);
		}
		return Description;
	}

	/** The action names of a batch tool: input_schema.properties.operations.items.properties.action.enum. */
	FString AgentToolsActionNames(const TSharedPtr<FJsonValue>& Definition)
	{
		const TSharedPtr<FJsonObject>* Node = nullptr;
		if (!Definition.IsValid() || !Definition->TryGetObject(Node))
		{
			return FString();
		}
		TSharedPtr<FJsonObject> Current = *Node;
		// Each step goes one object deeper, and the first one missing ends the walk with an empty
		// string. Tools without an operations array therefore yield no names, and
		// HandleDiscoverTools leaves available_actions out of its reply.
		for (const TCHAR* Step : {TEXT("input_schema"), TEXT("properties"), TEXT("operations"), TEXT("items"), TEXT("properties"), TEXT("action")})
		{
			const TSharedPtr<FJsonObject>* Next = nullptr;
			if (!Current->TryGetObjectField(Step, Next))
			{
				return FString();
			}
			Current = *Next;
		}
		const TArray<TSharedPtr<FJsonValue>>* Enum = nullptr;
		TArray<FString> Names;
		if (Current->TryGetArrayField(TEXT("enum"), Enum))
		{
			for (const TSharedPtr<FJsonValue>& Value : *Enum)
			{
				FString Name;
				if (Value.IsValid() && Value->TryGetString(Name))
				{
					Names.Add(Name);
				}
			}
		}
		// An enum of ["a", "b"] becomes "a, b". Entries that are not text were skipped above, and
		// a missing enum gives an empty string.
		return FString::Join(Names, TEXT(", "));
	}

	/** The reply of ask_user and update_todos for success: condensed, members in the given order. */
	FString AgentToolsAnswer(const TSharedPtr<FJsonObject>& Reply)
	{
		return OrlixAIAgentJson::CondenseJsonObject(Reply);
	}
}

// Entry point for one tool call. The agent's own tools are matched first, then the plan mode gate
// applies, then the table row is found, its validator run and its handler called. Refusals come
// back as text in the same way as results, so the caller has one string to pass on.
FString FOrlixAIAgent::ExecuteTool(const FString& ToolName, const TSharedPtr<FJsonObject>& Args)
{
	if (Args.IsValid())
	{
		// Done before anything reads the arguments, because models sometimes send these two batch
		// fields as quoted JSON. It changes the caller's object in place.
		NormaliseBatchArgument(Args, TEXT("operations"));
		NormaliseBatchArgument(Args, TEXT("parameters"));
	}
	// HandleExitPlanMode and HandleDiscoverTools use the arguments without a null check, so they
	// need an object even when the call had none.
	const TSharedPtr<FJsonObject> LocalArgs = Args.IsValid() ? Args : MakeShared<FJsonObject>();
	// These four tools are answered before the plan mode gate, so they work in either mode. That
	// is why ask_user can be used while planning although IsToolAllowedInPlanMode does not list
	// it.
	if (ToolName.Equals(TEXT("enter_plan_mode"), ESearchCase::IgnoreCase))
	{
		return HandleEnterPlanMode();
	}
	if (ToolName.Equals(TEXT("exit_plan_mode"), ESearchCase::IgnoreCase))
	{
		return HandleExitPlanMode(LocalArgs);
	}
	if (ToolName.Equals(TEXT("ask_user"), ESearchCase::IgnoreCase))
	{
		return HandleAskUserTool(LocalArgs);
	}
	if (ToolName.Equals(TEXT("update_todos"), ESearchCase::IgnoreCase))
	{
		return HandleUpdateTodosTool(LocalArgs);
	}
	// The gate looks only at the name and comes before the table lookup, so during planning an
	// unknown tool gets PLAN_MODE_READ_ONLY and not UNKNOWN_TOOL. A tool that changes assets must
	// stay off the allowed list, as nothing further down tests bPlanMode.
	if (bPlanMode && !IsToolAllowedInPlanMode(ToolName))
	{
		return OrlixAIAgentJson::MakeToolError(TEXT("PLAN_MODE_READ_ONLY"),
			FString::Printf(TEXT("Tool '%s' is not allowed in plan mode. Use read-only tools to inspect state, then call exit_plan_mode with the final plan."), *ToolName),
			{TEXT("Use read_blueprint, search_assets, read_source, inspect_class, get_references, search_nodes, or discover_tools while planning."),
				TEXT("Call exit_plan_mode with a concise plan when planning is complete.")},
			true);
	}
	if (ToolName.Equals(TEXT("discover_tools"), ESearchCase::IgnoreCase))
	{
		return HandleDiscoverTools(LocalArgs);
	}
	const FRouteTool* Row = FindRouteTool(ToolName, Args);
	if (!Row)
	{
		return OrlixAIAgentJson::MakeToolError(TEXT("UNKNOWN_TOOL"), FString::Printf(TEXT("Unknown tool: %s"), *ToolName),
			{TEXT("Available tools: read_blueprint, write_blueprint, compile_blueprint, edit_blueprint, search_assets, discover_tools")}, true);
	}
	// The handler is reached only past this point, and it runs in-process without any other
	// validation in this function. Keep the validator ahead of ExecuteHandlerDirect.
	const FValidationResult Validation = Row->Validator(Args);
	if (!Validation.bValid)
	{
		// Only the first error is logged, while the model receives the whole result as JSON inside
		// the tool_use_error tag. The IsEmpty test guards against a failed result that carries no
		// errors.
		UE_LOG(LogOrlixAIAgent, Warning, TEXT("Tool '%s' validation failed: %s"), *ToolName, Validation.Errors.IsEmpty() ? TEXT("") : *Validation.Errors[0].Message);
		return FString::Printf(TEXT("<tool_use_error>%s</tool_use_error>"), *Validation.ToJsonString());
	}
	UE_LOG(LogOrlixAIAgent, Verbose, TEXT("ExecuteTool: %s"), *ToolName);
	const FOrlixAIToolRoute* Route = OrlixAIToolRoutes::FindRoute(Row->Route);
	// A route that is not found means that the table and the handler list disagree, which is a
	// programming mistake and not a bad call, so it stops here instead of returning a tool error.
	check(Route);
	return Module.ExecuteHandlerDirect(Route->Handler, BuildHandlerArguments(*Row, Args));
}

bool FOrlixAIAgent::IsToolAllowedInPlanMode(const FString& ToolName)
{
	// A set of FString hashes and compares without regard to case, in line with the dispatch in
	// ExecuteTool. A new read-only tool has to be added here before it can be used while planning.
	static const TSet<FString> Allowed = {TEXT("read_blueprint"), TEXT("read_material"), TEXT("read_widget"), TEXT("search_assets"), TEXT("get_references"),
		TEXT("inspect_class"), TEXT("search_nodes"), TEXT("read_source"), TEXT("read_logs"), TEXT("discover_tools"), TEXT("enter_plan_mode"),
		TEXT("exit_plan_mode"), TEXT("update_todos")};
	return Allowed.Contains(ToolName);
}

// Loads extended tools on request. The name is tried as a category first and then as a single
// tool, and whatever has a schema is recorded in DiscoveredTools and DiscoveredToolOrder.
FString FOrlixAIAgent::HandleDiscoverTools(const TSharedPtr<FJsonObject>& Args)
{
	FString Name;
	Args->TryGetStringField(TEXT("tool_name"), Name);
	for (const FToolCategory& Category : ToolCategories())
	{
		if (!Name.Equals(Category.Name, ESearchCase::IgnoreCase))
		{
			continue;
		}
		TArray<FString> Loaded;
		TArray<FString> Missing;
		TArray<TSharedPtr<FJsonValue>> Tools;
		for (const TCHAR* Tool : Category.Tools)
		{
			// A category can be partly available. If discovery_tools is asked for and only
			// search_nodes has a schema, loaded_tools holds search_nodes and not_yet_available
			// holds inspect_class.
			const TSharedPtr<FJsonValue>* Definition = ExtendedToolSchemas.Find(Tool);
			if (!Definition)
			{
				Missing.Add(Tool);
				continue;
			}
			Loaded.Add(Tool);
			// Both containers change together and only for a new tool, so DiscoveredToolOrder
			// keeps the order of first discovery without duplicates. Asking again still returns
			// the full description.
			if (!DiscoveredTools.Contains(Tool))
			{
				DiscoveredTools.Add(Tool);
				DiscoveredToolOrder.Add(Tool);
			}
			TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("name"), Tool);
			Entry->SetStringField(TEXT("description"), AgentToolsDescription(*Definition));
			Tools.Add(MakeShared<FJsonValueObject>(Entry));
		}
		TSharedPtr<FJsonObject> Reply = MakeShared<FJsonObject>();
		Reply->SetBoolField(TEXT("success"), true);
		Reply->SetStringField(TEXT("category"), Name);
		Reply->SetStringField(TEXT("status"), TEXT("loaded"));
		Reply->SetArrayField(TEXT("loaded_tools"), AgentToolsStringArray(Loaded));
		if (!Missing.IsEmpty())
		{
			Reply->SetArrayField(TEXT("not_yet_available"), AgentToolsStringArray(Missing));
		}
		Reply->SetArrayField(TEXT("tools"), Tools);
		Reply->SetStringField(TEXT("note"), TEXT("These tools are now available. You can use them in your next response."));
		UE_LOG(LogOrlixAIAgent, Log, TEXT("Discovered category '%s': loaded %d tools"), *Name, Loaded.Num());
		return OrlixAIAgentJson::CondenseJsonObject(Reply);
	}
	// No category matched, so the name is taken as one tool. This reply can also list the tool's
	// batch actions, which the category reply does not.
	if (const TSharedPtr<FJsonValue>* Definition = ExtendedToolSchemas.Find(Name))
	{
		if (!DiscoveredTools.Contains(Name))
		{
			DiscoveredTools.Add(Name);
			DiscoveredToolOrder.Add(Name);
		}
		TSharedPtr<FJsonObject> Reply = MakeShared<FJsonObject>();
		Reply->SetBoolField(TEXT("success"), true);
		Reply->SetStringField(TEXT("tool_name"), Name);
		Reply->SetStringField(TEXT("status"), TEXT("loaded"));
		Reply->SetStringField(TEXT("description"), AgentToolsDescription(*Definition));
		const FString Actions = AgentToolsActionNames(*Definition);
		if (!Actions.IsEmpty())
		{
			Reply->SetStringField(TEXT("available_actions"), Actions);
		}
		Reply->SetStringField(TEXT("note"), TEXT("This tool is now available. You can use it in your next response."));
		UE_LOG(LogOrlixAIAgent, Log, TEXT("Discovered tool: %s"), *Name);
		return OrlixAIAgentJson::CondenseJsonObject(Reply);
	}
	return OrlixAIAgentJson::MakeToolError(TEXT("UNKNOWN_EXTENDED_TOOL"), FString::Printf(TEXT("Unknown extended tool: %s"), *Name),
		{TEXT("Available tools: manage_blueprint, manage_components, manage_state_machine, layout_graph, get_references, create_asset, manage_asset, manage_animation, search_nodes, inspect_class. Categories: blueprint_tools, project_tools, discovery_tools")},
		true);
}

// Starts planning afresh. Calling it again while already planning is allowed and has the same
// effect.
FString FOrlixAIAgent::HandleEnterPlanMode()
{
	bPlanMode = true;
	// A plan finished earlier no longer counts as ready once a new round begins. Its title, slug
	// and path keep their values here and are overwritten by the next successful
	// HandleExitPlanMode.
	bPlanReady = false;
	PlanBody.Empty();
	TSharedPtr<FJsonObject> Reply = MakeShared<FJsonObject>();
	Reply->SetBoolField(TEXT("success"), true);
	Reply->SetStringField(TEXT("mode"), TEXT("plan"));
	Reply->SetStringField(TEXT("message"), TEXT("Plan mode is active. Explore using read-only tools only, then call exit_plan_mode with the final plan."));
	// This list only informs the model. What is really permitted is decided by
	// IsToolAllowedInPlanMode, so a change there does not show up here by itself.
	Reply->SetArrayField(TEXT("allowed_tools"), AgentToolsStringArray({TEXT("read_blueprint"), TEXT("search_assets"), TEXT("get_references"), TEXT("inspect_class"),
		TEXT("search_nodes"), TEXT("read_source"), TEXT("read_logs"), TEXT("discover_tools"), TEXT("exit_plan_mode"), TEXT("update_todos")}));
	return OrlixAIAgentJson::CondenseJsonObject(Reply);
}

// Turns the plan text into a Markdown file under the project's saved folder and leaves plan mode.
// Every error return comes before the agent's fields are changed, so after a failure the agent is
// still planning and can call again.
FString FOrlixAIAgent::HandleExitPlanMode(const TSharedPtr<FJsonObject>& Args)
{
	if (!bPlanMode)
	{
		return OrlixAIAgentJson::MakeToolError(TEXT("NOT_IN_PLAN_MODE"), TEXT("exit_plan_mode can only be used after enter_plan_mode."));
	}
	FString Body;
	Args->TryGetStringField(TEXT("body"), Body);
	// A body of nothing but white space counts as missing, and "plan" is then tried in its place.
	// When both hold text, "body" wins.
	if (Body.TrimStartAndEnd().IsEmpty())
	{
		Body.Empty();
		Args->TryGetStringField(TEXT("plan"), Body);
	}
	if (Body.TrimStartAndEnd().IsEmpty())
	{
		return OrlixAIAgentJson::MakeToolError(TEXT("PLAN_REQUIRED"), TEXT("exit_plan_mode requires a non-empty 'body' (or legacy 'plan')."));
	}
	FString Title;
	Args->TryGetStringField(TEXT("title"), Title);
	if (Title.TrimStartAndEnd().IsEmpty())
	{
		Title.Empty();
		TArray<FString> Lines;
		// Empty lines are dropped by the split, but lines of blanks survive it, hence the second
		// test in the loop. The body is known to hold visible text, so some line supplies a title.
		Body.ParseIntoArrayLines(Lines, true);
		for (const FString& Line : Lines)
		{
			const FString Trimmed = Line.TrimStartAndEnd();
			if (!Trimmed.IsEmpty())
			{
				// Only a top-level heading loses its mark: "# Add door" gives "Add door", while
				// "## Steps" does not begin with "# " and is kept whole.
				Title = Trimmed.StartsWith(TEXT("# "), ESearchCase::CaseSensitive) ? Trimmed.RightChop(2).TrimStart() : Trimmed;
				break;
			}
		}
	}
	FString Description;
	Args->TryGetStringField(TEXT("description"), Description);

	const FString Slug = FOrlixAIPlanFile::Slugify(Title);
	// A GUID that begins 3F2A9C01 gives the id "3f2a9c01".
	const FString ShortId = FGuid::NewGuid().ToString(EGuidFormats::Digits).Left(PlanHashChars).ToLower();
	const FString FileName = FOrlixAIPlanFile::MakeFileName(Slug, ShortId);
	const FString Created = FDateTime::UtcNow().ToIso8601();
	const FString Text = FOrlixAIPlanFile::BuildMarkdown(Title, Description, Body, Todos, Slug, Created);
	const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OrlixAI"), TEXT("plans"));
	// The second argument creates missing parent folders too. Its result is not needed, since a
	// folder that could not be made shows up as a failed save just below.
	IFileManager::Get().MakeDirectory(*Folder, true);
	const FString Path = FPaths::Combine(Folder, FileName);
	if (!FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
	{
		return OrlixAIAgentJson::MakeToolError(TEXT("PLAN_WRITE_FAILED"), FString::Printf(TEXT("Failed to write plan file to '%s'."), *Path));
	}
	// The plan fields are set only once the file is on disk, so PlanFilePath never gets the path
	// of a plan whose save failed.
	PlanTitle = Title;
	PlanDescription = Description;
	PlanSlug = Slug;
	PlanFilePath = FPaths::ConvertRelativePathToFull(Path);
	PlanBody = Body;
	// Clearing bPlanMode lifts the gate in ExecuteTool for the following calls. bPlanReady is the
	// mark that a finished plan exists, and HandleEnterPlanMode takes it back.
	bPlanMode = false;
	bPlanReady = true;

	TSharedPtr<FJsonObject> Reply = MakeShared<FJsonObject>();
	Reply->SetBoolField(TEXT("success"), true);
	Reply->SetStringField(TEXT("status"), TEXT("ready_for_approval"));
	Reply->SetStringField(TEXT("file_path"), PlanFilePath);
	Reply->SetStringField(TEXT("slug"), PlanSlug);
	Reply->SetStringField(TEXT("message"), TEXT("Plan saved. Present it to the user for approval (Build to execute)."));
	return OrlixAIAgentJson::CondenseJsonObject(Reply);
}

// Sends the questions out as an event and then blocks the calling thread until SubmitAnswer
// delivers, the run is aborted or the time is up. SubmitAnswer therefore has to be called from
// another thread.
FString FOrlixAIAgent::HandleAskUserTool(const TSharedPtr<FJsonObject>& Args)
{
	const TArray<TSharedPtr<FJsonValue>>* Questions = nullptr;
	if (!Args.IsValid() || !Args->TryGetArrayField(TEXT("questions"), Questions) || Questions->IsEmpty())
	{
		return OrlixAIAgentJson::MakeToolError(TEXT("QUESTIONS_REQUIRED"), TEXT("ask_user requires a non-empty 'questions' array, each with a 'question' and 2-4 'options'."));
	}
	// Without a user nobody could answer, so the reply comes at once instead of after the full
	// timeout. It counts as success, and answered: false tells the model to go on by itself.
	if (!bUserAvailable)
	{
		TSharedPtr<FJsonObject> Reply = MakeShared<FJsonObject>();
		Reply->SetBoolField(TEXT("success"), true);
		Reply->SetBoolField(TEXT("answered"), false);
		Reply->SetBoolField(TEXT("user_available"), false);
		Reply->SetStringField(TEXT("message"), TEXT("No interactive user is available in this session. Proceed using your best judgment and state the assumptions you made."));
		return AgentToolsAnswer(Reply);
	}
	const FString QuestionId = FGuid::NewGuid().ToString(EGuidFormats::Digits);
	{
		// The id has to be in place before the event below is sent; otherwise a very quick answer
		// would find no pending question and be turned down by SubmitAnswer.
		FScopeLock Lock(&AnswerLock);
		PendingQuestionId = QuestionId;
		PendingAnswer.Empty();
		bAnswerReady = false;
	}
	// Clears a trigger left from an earlier question, which would otherwise end the first wait
	// early. If it ever swallowed a fresh one, the loop would still see bAnswerReady, as it tests
	// the flag before each wait.
	AnswerEvent->Reset();
	if (OnEvent.IsBound())
	{
		TSharedPtr<FJsonObject> Event = MakeShared<FJsonObject>();
		Event->SetStringField(TEXT("type"), TEXT("question"));
		Event->SetStringField(TEXT("question_id"), QuestionId);
		Event->SetArrayField(TEXT("questions"), *Questions);
		SendEvent(TEXT("question"), OrlixAIAgentJson::CondenseJsonObject(Event));
	}

	const double Deadline = FPlatformTime::Seconds() + AskUserTimeoutSeconds;
	bool bAnswered = false;
	FString Answer;
	while (!bAbortRequested)
	{
		{
			// The lock covers only the look at the answer and is released before the wait. Holding
			// it while waiting would keep SubmitAnswer from ever storing one.
			FScopeLock Lock(&AnswerLock);
			if (bAnswerReady)
			{
				Answer = PendingAnswer;
				bAnswered = true;
				break;
			}
		}
		// Tested after the answer, so one that is already there when the deadline passes is still
		// used.
		if (FPlatformTime::Seconds() >= Deadline)
		{
			break;
		}
		AnswerEvent->Wait(AskUserPollMs);
	}
	{
		// Emptying the id closes the question: from here on SubmitAnswer returns false for it, and
		// a late answer cannot leak into the next question.
		FScopeLock Lock(&AnswerLock);
		PendingQuestionId.Empty();
		PendingAnswer.Empty();
		bAnswerReady = false;
	}
	// Abort takes precedence, even when an answer had already been picked up.
	if (bAbortRequested)
	{
		return OrlixAIAgentJson::MakeToolError(TEXT("ABORTED"), TEXT("The run was aborted while waiting for the user's answer."));
	}
	TSharedPtr<FJsonObject> Reply = MakeShared<FJsonObject>();
	Reply->SetBoolField(TEXT("success"), true);
	Reply->SetBoolField(TEXT("answered"), bAnswered);
	if (!bAnswered)
	{
		Reply->SetStringField(TEXT("message"), TEXT("The user did not answer in time. Proceed using your best judgment and state the assumptions you made."));
		return AgentToolsAnswer(Reply);
	}
	// An answer that parses as a JSON object is nested as one, so {"a":"yes"} reaches the model as
	// an object. Other text, such as a bare yes, is passed on as a string under the same key.
	const TSharedPtr<FJsonObject> AnswerObject = OrlixAIAgentJson::ParseObject(Answer);
	if (AnswerObject.IsValid())
	{
		Reply->SetObjectField(TEXT("answers"), AnswerObject);
	}
	else
	{
		Reply->SetStringField(TEXT("answers"), Answer);
	}
	return AgentToolsAnswer(Reply);
}

// Hands an answer to the thread waiting in HandleAskUserTool. It returns false when no question is
// open or the id belongs to another one, so the sender can tell that nothing was stored.
bool FOrlixAIAgent::SubmitAnswer(const FString& QuestionId, const FString& AnswersJson)
{
	FScopeLock Lock(&AnswerLock);
	// The empty test is needed on its own, because an empty QuestionId would otherwise equal the
	// empty id that stands for no open question.
	if (PendingQuestionId.IsEmpty() || !QuestionId.Equals(PendingQuestionId, ESearchCase::IgnoreCase))
	{
		return false;
	}
	// Answer and flag are written under the lock that the waiting loop takes, so the loop cannot
	// see the flag without the text. A second answer sent before the loop wakes replaces the
	// first.
	PendingAnswer = AnswersJson;
	bAnswerReady = true;
	AnswerEvent->Trigger();
	return true;
}

FString FOrlixAIAgent::HandleUpdateTodosTool(const TSharedPtr<FJsonObject>& Args)
{
	const TArray<TSharedPtr<FJsonValue>>* List = nullptr;
	if (!Args.IsValid() || !Args->TryGetArrayField(TEXT("todos"), List))
	{
		return OrlixAIAgentJson::MakeToolError(TEXT("TODOS_REQUIRED"), TEXT("update_todos requires a 'todos' array of {content, activeForm, status} items."));
	}
	int32 InProgress = 0;
	int32 Completed = 0;
	for (const TSharedPtr<FJsonValue>& Item : *List)
	{
		const TSharedPtr<FJsonObject>* ItemObject = nullptr;
		// Items that are not objects are left out of the two tallies but stay in the list. With
		// one completed item, one in progress and one bare string, the reply says count 3 and
		// completed 1.
		if (!Item.IsValid() || !Item->TryGetObject(ItemObject))
		{
			continue;
		}
		FString Status;
		(*ItemObject)->TryGetStringField(TEXT("status"), Status);
		InProgress += Status.Equals(TEXT("in_progress"), ESearchCase::IgnoreCase) ? 1 : 0;
		Completed += Status.Equals(TEXT("completed"), ESearchCase::IgnoreCase) ? 1 : 0;
	}
	Todos = *List;
	if (OnEvent.IsBound())
	{
		TSharedPtr<FJsonObject> Event = MakeShared<FJsonObject>();
		Event->SetStringField(TEXT("type"), TEXT("todos"));
		Event->SetArrayField(TEXT("todos"), Todos);
		SendEvent(TEXT("todos"), OrlixAIAgentJson::CondenseJsonObject(Event));
	}
	TSharedPtr<FJsonObject> Reply = MakeShared<FJsonObject>();
	Reply->SetBoolField(TEXT("success"), true);
	Reply->SetNumberField(TEXT("count"), Todos.Num());
	Reply->SetNumberField(TEXT("completed"), Completed);
	// Only a hint to the model: the list has already been stored and the call still succeeds. A
	// list with nothing in progress draws no warning.
	if (InProgress >= 2)
	{
		Reply->SetStringField(TEXT("warning"), TEXT("Keep exactly one todo 'in_progress' at a time."));
	}
	Reply->SetStringField(TEXT("message"), TEXT("Todo list updated."));
	return AgentToolsAnswer(Reply);
}
