#include "EditSessionCall.h"

#include "Dom/JsonValue.h"
#include "Editor.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	struct FEditSessionTool
	{
		const TCHAR* Name;
		FOrlixAIModule::FToolHandler Handler;
	};

	/** Every tool that edits the project, and the readers a session uses; the route names of the tool server. */
	const FEditSessionTool EditSessionToolTable[] = {
		{TEXT("export_t3d"), &FOrlixAIModule::HandleExportT3D},
		{TEXT("inject_t3d"), &FOrlixAIModule::HandleInjectT3D},
		{TEXT("edit_graph"), &FOrlixAIModule::HandleEditGraph},
		{TEXT("insert_node"), &FOrlixAIModule::HandleInsertNode},
		{TEXT("layout_graph"), &FOrlixAIModule::HandleLayoutGraph},
		{TEXT("compile"), &FOrlixAIModule::HandleCompile},
		{TEXT("manage_blueprint"), &FOrlixAIModule::HandleManageBlueprint},
		{TEXT("manage_components"), &FOrlixAIModule::HandleManageComponents},
		{TEXT("create_asset"), &FOrlixAIModule::HandleCreateAsset},
		{TEXT("manage_asset"), &FOrlixAIModule::HandleManageAsset},
		{TEXT("search_assets"), &FOrlixAIModule::HandleSearchAssets},
		{TEXT("create_material_expression"), &FOrlixAIModule::HandleCreateMaterialExpression},
		{TEXT("edit_material"), &FOrlixAIModule::HandleEditMaterial},
		{TEXT("create_material_instance"), &FOrlixAIModule::HandleCreateMaterialInstance},
		{TEXT("set_material_instance_parameter"), &FOrlixAIModule::HandleSetMaterialInstanceParameter},
		{TEXT("manage_material"), &FOrlixAIModule::HandleManageMaterial},
		{TEXT("edit_widget"), &FOrlixAIModule::HandleEditWidget},
		{TEXT("manage_state_machine"), &FOrlixAIModule::HandleManageStateMachine},
		{TEXT("manage_animation"), &FOrlixAIModule::HandleManageAnimation},
	};

	FString CondensedJson(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}
}

FString FEditSessionCall::ToJsonLine() const
{
	TSharedRef<FJsonObject> Line = MakeShared<FJsonObject>();
	Line->SetStringField(TEXT("tool"), Tool);
	Line->SetObjectField(TEXT("args"), Args.IsValid() ? Args : MakeShared<FJsonObject>());
	if (bInsideOpenTransaction)
	{
		Line->SetBoolField(TEXT("inside_open_transaction"), true);
	}
	return CondensedJson(Line);
}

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
	OutCall.bInsideOpenTransaction = false;
	Object->TryGetBoolField(TEXT("inside_open_transaction"), OutCall.bInsideOpenTransaction);
	return true;
}

FString FEditSessionCall::Text(const TCHAR* Field) const
{
	FString Value;
	return Args.IsValid() && Args->TryGetStringField(Field, Value) ? Value : FString();
}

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
		Json = Json.Mid(16, Json.Len() - 16 - 17);
	}
	TSharedPtr<FJsonObject> Envelope;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Json), Envelope) || !Envelope.IsValid()
		|| !Envelope->TryGetBoolField(TEXT("success"), Reply.bSuccess))
	{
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
				Reply.Results.Add(Result.IsValid() && Result->Type == EJson::Object ? Result->AsObject() : MakeShared<FJsonObject>());
			}
		}
	}
	return Reply;
}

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

FOrlixAIModule::FToolHandler EditSessionTools::FindHandler(const FString& Tool)
{
	for (const FEditSessionTool& Entry : EditSessionToolTable)
	{
		if (Tool.Equals(Entry.Name, ESearchCase::CaseSensitive))
		{
			return Entry.Handler;
		}
	}
	return nullptr;
}

FEditSessionReply EditSessionTools::Execute(FOrlixAIModule& Module, const FEditSessionCall& Call)
{
	const FOrlixAIModule::FToolHandler Handler = FindHandler(Call.Tool);
	if (!Handler)
	{
		return FEditSessionReply();
	}
	if (Call.bInsideOpenTransaction)
	{
		GEditor->BeginTransaction(NSLOCTEXT("EditSession", "OpenTransaction", "A transaction the editor has open"));
	}
	const FString Text = Module.ExecuteHandlerDirect(Handler, Call.Args);
	if (Call.bInsideOpenTransaction)
	{
		GEditor->EndTransaction();
	}
	return FEditSessionReply::Parse(Text);
}
