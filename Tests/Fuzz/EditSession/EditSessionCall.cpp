/*
 * Runs recorded tool calls in process and turns their replies into fields that can be queried. A
 * call is a tool name, JSON arguments and two flags, and it can be written to and read from one
 * line of JSON. Execute looks the name up in a static table, runs the handler directly or through
 * the agent, inside an open editor transaction if asked, and hands the returned text to
 * FEditSessionReply::Parse. Names lists the same table, so what it returns is exactly what Execute
 * can find.
 */
#include "EditSessionCall.h"

#include "Dom/JsonValue.h"
#include "Editor.h"
#include "OrlixAIAgent.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	// One row links a route name to its handler and to the agent's tool. Rows may share an agent
	// tool and differ in the mode: describe_graph and blueprint_overview both go to
	// read_blueprint, the second with "overview".
	struct FEditSessionTool
	{
		const TCHAR* Name;
		FOrlixAIModule::FToolHandler Handler;
		/** The model's tool that reaches the handler, and the "mode" it takes for it (null for none). */
		const TCHAR* AgentTool;
		const TCHAR* AgentMode;
	};

	/** Every tool that edits the project, and the readers; the route names of the tool server and the model's tools. */
	const FEditSessionTool EditSessionToolTable[] = {
		{TEXT("export_t3d"), &FOrlixAIModule::HandleExportT3D, TEXT("read_blueprint"), TEXT("t3d")},
		{TEXT("describe_graph"), &FOrlixAIModule::HandleDescribeGraph, TEXT("read_blueprint"), nullptr},
		{TEXT("blueprint_overview"), &FOrlixAIModule::HandleBlueprintOverview, TEXT("read_blueprint"), TEXT("overview")},
		{TEXT("inject_t3d"), &FOrlixAIModule::HandleInjectT3D, TEXT("write_blueprint"), nullptr},
		{TEXT("edit_graph"), &FOrlixAIModule::HandleEditGraph, TEXT("edit_blueprint"), nullptr},
		{TEXT("insert_node"), &FOrlixAIModule::HandleInsertNode, TEXT("insert_node"), nullptr},
		{TEXT("search_nodes"), &FOrlixAIModule::HandleSearchNodes, TEXT("search_nodes"), nullptr},
		{TEXT("layout_graph"), &FOrlixAIModule::HandleLayoutGraph, TEXT("layout_graph"), nullptr},
		{TEXT("compile"), &FOrlixAIModule::HandleCompile, TEXT("compile_blueprint"), nullptr},
		{TEXT("inspect_class"), &FOrlixAIModule::HandleInspectClass, TEXT("inspect_class"), nullptr},
		{TEXT("manage_blueprint"), &FOrlixAIModule::HandleManageBlueprint, TEXT("manage_blueprint"), nullptr},
		{TEXT("manage_components"), &FOrlixAIModule::HandleManageComponents, TEXT("manage_components"), nullptr},
		{TEXT("create_asset"), &FOrlixAIModule::HandleCreateAsset, TEXT("create_asset"), nullptr},
		{TEXT("manage_asset"), &FOrlixAIModule::HandleManageAsset, TEXT("manage_asset"), nullptr},
		{TEXT("search_assets"), &FOrlixAIModule::HandleSearchAssets, TEXT("search_assets"), nullptr},
		{TEXT("get_references"), &FOrlixAIModule::HandleGetReferences, TEXT("get_references"), nullptr},
		{TEXT("read_source"), &FOrlixAIModule::HandleReadSource, TEXT("read_source"), nullptr},
		{TEXT("read_logs"), &FOrlixAIModule::HandleReadLogs, TEXT("read_logs"), nullptr},
		{TEXT("describe_material"), &FOrlixAIModule::HandleDescribeMaterial, TEXT("read_material"), nullptr},
		{TEXT("material_overview"), &FOrlixAIModule::HandleMaterialOverview, TEXT("read_material"), TEXT("overview")},
		{TEXT("compile_material"), &FOrlixAIModule::HandleCompileMaterial, TEXT("compile_material"), nullptr},
		{TEXT("create_material_expression"), &FOrlixAIModule::HandleCreateMaterialExpression, TEXT("create_material_expression"), nullptr},
		{TEXT("edit_material"), &FOrlixAIModule::HandleEditMaterial, TEXT("edit_material"), nullptr},
		{TEXT("create_material_instance"), &FOrlixAIModule::HandleCreateMaterialInstance, TEXT("create_material_instance"), nullptr},
		{TEXT("set_material_instance_parameter"), &FOrlixAIModule::HandleSetMaterialInstanceParameter, TEXT("set_material_instance_parameter"), nullptr},
		{TEXT("manage_material"), &FOrlixAIModule::HandleManageMaterial, TEXT("manage_material"), nullptr},
		{TEXT("describe_widget"), &FOrlixAIModule::HandleDescribeWidget, TEXT("read_widget"), nullptr},
		{TEXT("widget_overview"), &FOrlixAIModule::HandleWidgetOverview, TEXT("read_widget"), TEXT("overview")},
		{TEXT("edit_widget"), &FOrlixAIModule::HandleEditWidget, TEXT("edit_widget"), nullptr},
		{TEXT("manage_state_machine"), &FOrlixAIModule::HandleManageStateMachine, TEXT("manage_state_machine"), nullptr},
		{TEXT("manage_animation"), &FOrlixAIModule::HandleManageAnimation, TEXT("manage_animation"), nullptr},
	};

	const FEditSessionTool* FindTool(const FString& Tool)
	{
		for (const FEditSessionTool& Entry : EditSessionToolTable)
		{
			if (Tool.Equals(Entry.Name, ESearchCase::CaseSensitive))
			{
				return &Entry;
			}
		}
		return nullptr;
	}

	/** The call as the model makes it: its tool, and a copy of its arguments (the dispatch rewrites batches in place) with the mode. */
	FString ExecuteThroughAgent(FOrlixAIModule& Module, const FEditSessionTool& Tool, const TSharedPtr<FJsonObject>& Args)
	{
		TSharedPtr<FJsonObject> Copy = MakeShared<FJsonObject>();
		if (Args.IsValid())
		{
			Copy->Values = Args->Values;
		}
		if (Tool.AgentMode)
		{
			// Set after the copy, so the table's mode replaces one the arguments already hold;
			// rows without a mode leave theirs as given.
			Copy->SetStringField(TEXT("mode"), Tool.AgentMode);
		}
		FOrlixAIAgent Agent(Module, FOrlixAIAgentConfig());
		return Agent.ExecuteTool(Tool.AgentTool, Copy);
	}

	// The condensed policy writes no line breaks, and breaks inside strings are escaped, so the
	// result fits on one line.
	FString CondensedJson(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}
}

TArray<FString> EditSessionTools::Names()
{
	TArray<FString> Names;
	for (const FEditSessionTool& Entry : EditSessionToolTable)
	{
		Names.Add(Entry.Name);
	}
	return Names;
}

// The flags are written when set and left out otherwise. The "args" field is always written, as an
// empty object if null, because FromJsonLine refuses a line without it. A plain compile call gives
// {"tool":"compile","args":{}}.
FString FEditSessionCall::ToJsonLine() const
{
	TSharedRef<FJsonObject> Line = MakeShared<FJsonObject>();
	Line->SetStringField(TEXT("tool"), Tool);
	Line->SetObjectField(TEXT("args"), Args.IsValid() ? Args : MakeShared<FJsonObject>());
	if (bInsideOpenTransaction)
	{
		Line->SetBoolField(TEXT("inside_open_transaction"), true);
	}
	if (bThroughAgent)
	{
		Line->SetBoolField(TEXT("through_agent"), true);
	}
	return CondensedJson(Line);
}

// On false, OutCall may already hold the tool name, so use it after true alone. The name is not
// looked up here; Execute does that.
bool FEditSessionCall::FromJsonLine(const FString& Line, FEditSessionCall& OutCall)
{
	TSharedPtr<FJsonObject> Object;
	const TSharedPtr<FJsonObject>* Args = nullptr;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Line), Object) || !Object.IsValid() || !Object->TryGetStringField(TEXT("tool"), OutCall.Tool)
		|| !Object->TryGetObjectField(TEXT("args"), Args))
	{
		return false;
	}
	OutCall.Args = *Args;
	// Reset first, because TryGetBoolField leaves its output untouched when the field is absent,
	// and absence is how ToJsonLine writes false.
	OutCall.bInsideOpenTransaction = false;
	OutCall.bThroughAgent = false;
	Object->TryGetBoolField(TEXT("inside_open_transaction"), OutCall.bInsideOpenTransaction);
	Object->TryGetBoolField(TEXT("through_agent"), OutCall.bThroughAgent);
	return true;
}

// Goes through the JSON text and back, so the result holds what a reader of the line would get,
// with arguments separate from this call's. If parsing fails, the returned copy shares them.
FEditSessionCall FEditSessionCall::AsSent() const
{
	FEditSessionCall Sent;
	return FromJsonLine(ToJsonLine(), Sent) ? Sent : *this;
}

FString FEditSessionCall::Text(const TCHAR* Field) const
{
	FString Value;
	return Args.IsValid() && Args->TryGetStringField(Field, Value) ? Value : FString();
}

// Entries that are not objects are dropped, so later ones move up: an object, a number and an
// object give two entries, the last at index 1.
TArray<TSharedPtr<FJsonObject>> FEditSessionCall::Operations() const
{
	TArray<TSharedPtr<FJsonObject>> Operations;
	const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
	if (Args.IsValid() && Args->TryGetArrayField(TEXT("operations"), Values))
	{
		for (const TSharedPtr<FJsonValue>& Value : *Values)
		{
			if (Value.IsValid() && Value->Type == EJson::Object)
			{
				Operations.Add(Value->AsObject());
			}
		}
	}
	return Operations;
}

FEditSessionReply FEditSessionReply::Parse(const FString& Text)
{
	FEditSessionReply Reply;
	Reply.Text = Text;
	FString Json = Text;
	if (Json.StartsWith(TEXT("<tool_use_error>")) && Json.EndsWith(TEXT("</tool_use_error>")))
	{
		// The opening tag has 16 characters and the closing one 17: a wrapped "{}" is 35 long, and
		// Mid(16, 2) returns the two in between. Reply.Text keeps the tags.
		Json = Json.Mid(16, Json.Len() - 16 - 17);
	}
	TSharedPtr<FJsonObject> Envelope;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Json), Envelope) || !Envelope.IsValid()
		|| !Envelope->TryGetBoolField(TEXT("success"), Reply.bSuccess))
	{
		// Text without a JSON object holding a boolean "success" leaves here, before bEnvelope is
		// set to true; a well-formed failure goes on and sets it.
		return Reply;
	}
	Reply.bEnvelope = true;
	const TSharedPtr<FJsonObject>* Data = nullptr;
	if (Envelope->TryGetObjectField(TEXT("data"), Data))
	{
		Reply.Data = *Data;
		// Batch tools answer one result per operation under "results"; the material graph edit under "operations".
		const TArray<TSharedPtr<FJsonValue>>* Results = nullptr;
		if (Reply.Data->TryGetArrayField(TEXT("results"), Results) || Reply.Data->TryGetArrayField(TEXT("operations"), Results))
		{
			for (const TSharedPtr<FJsonValue>& Result : *Results)
			{
				// A malformed result becomes an empty object instead of being skipped, so the
				// later results keep their indices, and OperationSucceeded finds no success in it.
				Reply.Results.Add(Result.IsValid() && Result->Type == EJson::Object ? Result->AsObject() : MakeShared<FJsonObject>());
			}
		}
	}
	return Reply;
}

// The whole reply must have succeeded as well: a result that says success inside a failed reply
// counts as false, as does an index without a result.
bool FEditSessionReply::OperationSucceeded(int32 Index) const
{
	bool bSucceeded = false;
	return bSuccess && Results.IsValidIndex(Index) && Results[Index]->TryGetBoolField(TEXT("success"), bSucceeded) && bSucceeded;
}

bool FEditSessionReply::SaysRolledBack() const
{
	bool bRolledBack = false;
	FString Status;
	return Data.IsValid()
		&& ((Data->TryGetBoolField(TEXT("rolled_back"), bRolledBack) && bRolledBack) || (Data->TryGetStringField(TEXT("status"), Status) && Status == TEXT("rolled_back")));
}

FEditSessionReply EditSessionTools::Execute(FOrlixAIModule& Module, const FEditSessionCall& Call)
{
	const FEditSessionTool* Tool = FindTool(Call.Tool);
	if (!Tool)
	{
		return FEditSessionReply();
	}
	if (Call.bInsideOpenTransaction)
	{
		// Edits made by the tool nest in this outer transaction. The same flag guards the matching
		// EndTransaction below, so no return may come between them.
		GEditor->BeginTransaction(NSLOCTEXT("EditSession", "OpenTransaction", "A transaction the editor has open"));
	}
	const FString Text = Call.bThroughAgent ? ExecuteThroughAgent(Module, *Tool, Call.Args) : Module.ExecuteHandlerDirect(Tool->Handler, Call.Args);
	if (Call.bInsideOpenTransaction)
	{
		GEditor->EndTransaction();
	}
	return FEditSessionReply::Parse(Text);
}
