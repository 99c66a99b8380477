// Builds an atomic edit_graph batch from the bytes: one to eight operations whose actions, node, pin and property
// names come from a fixture graph or from the bytes, and whose values are bytes, followed by an operation that always
// fails. The batch runs through the edit tool in process. Besides not crashing, the tool must take the whole batch
// back: the graph's node text is the same before and after, and the undo buffer holds no new step.
#include "CoreMinimal.h"
#include "FuzzEditorModules.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphSchema.h"
#include "EdGraphNode_Comment.h"
#include "EdGraphUtilities.h"
#include "Editor.h"
#include "Editor/Transactor.h"
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "GameFramework/Actor.h"
#include "HttpServerRequest.h"
#include "HttpServerResponse.h"
#include "K2Node_CallFunction.h"
#include "K2Node_Event.h"
#include "K2Node_IfThenElse.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
	constexpr int32 InputsPerCollection = 64;

	/** Reads the input a byte or a slice at a time; an exhausted input reads as zeros and empty text. */
	struct FEditFuzzBytes
	{
		const uint8* Data;
		size_t Size;
		size_t Offset = 0;

		uint8 Byte() { return Offset < Size ? Data[Offset++] : 0; }

		FString Text()
		{
			const size_t Length = FMath::Min<size_t>(Byte() % 24, Size - FMath::Min(Offset, Size));
			const FString Result(static_cast<int32>(Length), reinterpret_cast<const ANSICHAR*>(Data + Offset));
			Offset += Length;
			return Result;
		}

		/** One of the choices, or (one time in four) text from the bytes. */
		FString Pick(const TArray<FString>& Choices)
		{
			const uint8 Choice = Byte();
			return Choice % 4 == 3 || Choices.IsEmpty() ? Text() : Choices[Choice % Choices.Num()];
		}
	};

	/**
	 * BP_EditFuzz's event graph under "/Temp/" (never saved):
	 *   Event BeginPlay.then -> Branch.execute, Branch.then -> Print String.execute; a second Print String and a comment.
	 */
	struct FEditFuzzFixture
	{
		FOrlixAIModule Module;
		UBlueprint* Blueprint = nullptr;
		UEdGraph* Graph = nullptr;
		TArray<FString> NodeNames;

		void Build()
		{
			UPackage* Package = CreatePackage(TEXT("/Temp/EditFuzz/BP_EditFuzz"));
			Blueprint = FKismetEditorUtilities::CreateBlueprint(AActor::StaticClass(), Package, TEXT("BP_EditFuzz"), BPTYPE_Normal, UBlueprint::StaticClass(),
				UBlueprintGeneratedClass::StaticClass());
			Graph = Blueprint->UbergraphPages[0];
			UFunction* Print = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"))->FindFunctionByName(TEXT("PrintString"));
			UK2Node_Event* Event = Add<UK2Node_Event>(0, 0, [](UK2Node_Event* Node) { Node->EventReference.SetExternalMember(TEXT("ReceiveBeginPlay"), AActor::StaticClass()); });
			UK2Node_IfThenElse* Branch = Add<UK2Node_IfThenElse>(300, 0, [](UK2Node_IfThenElse*) {});
			UK2Node_CallFunction* First = Add<UK2Node_CallFunction>(600, 0, [Print](UK2Node_CallFunction* Node) { Node->SetFromFunction(Print); });
			Add<UK2Node_CallFunction>(600, 300, [Print](UK2Node_CallFunction* Node) { Node->SetFromFunction(Print); });
			Add<UEdGraphNode_Comment>(-100, -100, [](UEdGraphNode_Comment*) {});
			const UEdGraphSchema* Schema = Graph->GetSchema();
			Schema->TryCreateConnection(Event->FindPin(TEXT("then")), Branch->FindPin(TEXT("execute")));
			Schema->TryCreateConnection(Branch->FindPin(TEXT("then")), First->FindPin(TEXT("execute")));
			for (const UEdGraphNode* Node : Graph->Nodes)
			{
				NodeNames.Add(Node->GetName());
			}
		}

		template <typename T, typename FSetUp>
		T* Add(int32 X, int32 Y, FSetUp SetUp)
		{
			// The graph's CreateNode is its own; outside code makes the node and adds it.
			T* Node = NewObject<T>(Graph, NAME_None, RF_Transactional);
			Graph->AddNode(Node, false, false);
			SetUp(Node);
			Node->NodePosX = X;
			Node->NodePosY = Y;
			Node->CreateNewGuid();
			Node->PostPlacedNewNode();
			Node->AllocateDefaultPins();
			return Node;
		}

		FString GraphText() const
		{
			TSet<UObject*> Nodes;
			for (UEdGraphNode* Node : Graph->Nodes)
			{
				Nodes.Add(Node);
			}
			FString Text;
			FEdGraphUtilities::ExportNodesToText(Nodes, Text);
			return Text;
		}
	};

	FEditFuzzFixture* Fixture = nullptr;

	const TArray<FString> EditFuzzActions = {TEXT("connect"), TEXT("disconnect"), TEXT("set_pin_default"), TEXT("delete_node"), TEXT("set_node_property"),
		TEXT("set_pin_visibility"), TEXT("CONNECT"), TEXT("")};
	const TArray<FString> EditFuzzPins = {TEXT("then"), TEXT("execute"), TEXT("else"), TEXT("Condition"), TEXT("InString"), TEXT("Duration"), TEXT("TextColor"),
		TEXT("Key"), TEXT("bPrintToScreen"), TEXT("WorldContextObject"), TEXT("self"), TEXT("OutputDelegate")};
	const TArray<FString> EditFuzzProperties = {TEXT("NodeComment"), TEXT("NodePosX"), TEXT("CommentColor"), TEXT("CommentColor.R"), TEXT("NodeWidth"),
		TEXT("bCommentBubbleVisible"), TEXT("AdvancedPinDisplay"), TEXT("EnabledState"), TEXT("NodePosX.Inner"), TEXT("."), TEXT("a..b")};
	const TArray<FString> EditFuzzValues = {TEXT("None"), TEXT("true"), TEXT("0.5"), TEXT("(R=1.000000,G=0.000000,B=0.000000,A=1.000000)"), TEXT("(R=0.5,G=x)"),
		TEXT("/Temp/EditFuzz/BP_EditFuzz.BP_EditFuzz"), TEXT("/Game/../x.x"), TEXT("\"unterminated"), TEXT("((((((((((((((((((((((((((((((((")};

	TSharedRef<FJsonObject> EditFuzzOperation(FEditFuzzBytes& Bytes)
	{
		TSharedRef<FJsonObject> Operation = MakeShared<FJsonObject>();
		Operation->SetStringField(TEXT("action"), Bytes.Pick(EditFuzzActions));
		const uint8 Fields = Bytes.Byte();
		const auto SetIf = [&Operation, Fields](int32 Bit, const TCHAR* Field, const FString& Value) {
			if ((Fields & (1 << Bit)) == 0)
			{
				Operation->SetStringField(Field, Value);
			}
		};
		SetIf(0, TEXT("source_node"), Bytes.Pick(Fixture->NodeNames));
		SetIf(1, TEXT("source_pin"), Bytes.Pick(EditFuzzPins));
		SetIf(2, TEXT("target_node"), Bytes.Pick(Fixture->NodeNames));
		SetIf(3, TEXT("target_pin"), Bytes.Pick(EditFuzzPins));
		SetIf(4, TEXT("node"), Bytes.Pick(Fixture->NodeNames));
		SetIf(5, TEXT("pin"), Bytes.Pick(EditFuzzPins));
		SetIf(6, TEXT("property"), Bytes.Pick(EditFuzzProperties));
		SetIf(7, TEXT("value"), Bytes.Pick(EditFuzzValues));
		Operation->SetBoolField(TEXT("visible"), (Bytes.Byte() & 1) != 0);
		return Operation;
	}

	FString EditFuzzBody(FEditFuzzBytes& Bytes)
	{
		TArray<TSharedPtr<FJsonValue>> Operations;
		for (int32 Count = 1 + Bytes.Byte() % 8; Count > 0; --Count)
		{
			Operations.Add(MakeShared<FJsonValueObject>(EditFuzzOperation(Bytes)));
		}
		// No node of the fixture has a name with a space: this operation always fails.
		TSharedRef<FJsonObject> Failing = MakeShared<FJsonObject>();
		Failing->SetStringField(TEXT("action"), TEXT("delete_node"));
		Failing->SetStringField(TEXT("node"), TEXT("No Such Node"));
		Operations.Add(MakeShared<FJsonValueObject>(Failing));

		TSharedRef<FJsonObject> Args = MakeShared<FJsonObject>();
		Args->SetStringField(TEXT("blueprint"), Fixture->Blueprint->GetPathName());
		Args->SetArrayField(TEXT("operations"), Operations);
		Args->SetBoolField(TEXT("atomic"), true);
		FString Body;
		FJsonSerializer::Serialize(Args, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Body));
		return Body;
	}
}

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
	LoadEditorModulesBesideFuzzer();
	Fixture = new FEditFuzzFixture();
	Fixture->Build();
	Fixture->Blueprint->AddToRoot();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static int32 Inputs = 0;
	FEditFuzzBytes Bytes{Data, Size};
	const FString Body = EditFuzzBody(Bytes);
	const FString Before = Fixture->GraphText();
	const int32 UndoSteps = GEditor->Trans->GetQueueLength();

	FHttpServerRequest Request;
	const FTCHARToUTF8 Utf8(*Body);
	Request.Body.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
	bool bRolledBack = false;
	Fixture->Module.HandleEditGraph(Request, [&bRolledBack](TUniquePtr<FHttpServerResponse>&& Response) {
		const FUTF8ToTCHAR Reply(reinterpret_cast<const ANSICHAR*>(Response->Body.GetData()), Response->Body.Num());
		bRolledBack = FString(Reply.Length(), Reply.Get()).Contains(TEXT("\"rolled_back\": true"));
	});
	if (!bRolledBack || Fixture->GraphText() != Before || GEditor->Trans->GetQueueLength() != UndoSteps)
	{
		std::abort();
	}
	if (++Inputs % InputsPerCollection == 0)
	{
		CollectGarbage(RF_NoFlags);
	}
	return 0;
}
