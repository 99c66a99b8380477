#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTestUtils.h"
#include "EdGraphSchema_K2.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "EditorModules.h"
#include "Engine/Blueprint.h"
#include "GameFramework/Character.h"
#include "HAL/FileManager.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "K2Node_Variable.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "UObject/Interface.h"
#include "UObject/UnrealType.h"
#include "HAL/PlatformProcess.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "LogCapture.h"
#include "LoopbackHttp.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "OrlixAIValidation.h"
#include "SampleProjectToolTest.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include "UObject/CoreNetTypes.h"
#include <filesystem>
#include <gtest/gtest.h>

// manage_blueprint on a copy of the sample project, through the real tool server with its token.
namespace
{
	const TCHAR* const HeroPath = TEXT("/Game/Blueprints/BP_Hero");

	class ManageBlueprintTest : public FSampleProjectToolTest
	{
	protected:
		void SetUp() override
		{
			FSampleProjectToolTest::SetUp();
			// Packages the tests make: the next test's project has packages of the same names.
			MadePackages.Append({TEXT("/Game/BP_Mode"), TEXT("/Game/BPI_Damageable")});
		}

		/** The reply envelope; fails the test when the reply is not an HTTP 200 JSON object. */
		TSharedPtr<FJsonObject> Call(const FString& Body) const
		{
			const FLoopbackReply Reply = Client.Post("/api/v1/manage_blueprint", TCHAR_TO_UTF8(*Body), {{"X-Orlix-Token", Token}});
			EXPECT_EQ(Reply.Status, 200);
			TSharedPtr<FJsonObject> Envelope;
			EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Reply.Body.c_str()))), Envelope)) << Reply.Body;
			return Envelope.IsValid() ? Envelope : MakeShared<FJsonObject>();
		}

		/** The batch reply of operations (a JSON array text) on BP_Hero. */
		TSharedPtr<FJsonObject> Batch(const FString& Operations) const
		{
			const TSharedPtr<FJsonObject> Envelope = Call(FString::Printf(TEXT("{\"blueprint\": \"%s\", \"operations\": %s}"), HeroPath, *Operations));
			EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Operations);
			const TSharedPtr<FJsonObject>* Data = nullptr;
			return Envelope->TryGetObjectField(TEXT("data"), Data) ? *Data : MakeShared<FJsonObject>();
		}

		/** The result of the only operation of a batch. */
		TSharedPtr<FJsonObject> One(const FString& Operation) const
		{
			const TSharedPtr<FJsonObject> Data = Batch(TEXT("[") + Operation + TEXT("]"));
			const TArray<TSharedPtr<FJsonValue>>& Results = Data->GetArrayField(TEXT("results"));
			EXPECT_EQ(Results.Num(), 1);
			return Results.IsEmpty() ? MakeShared<FJsonObject>() : Results[0]->AsObject();
		}

		FDateTime HeroFileTime() const { return IFileManager::Get().GetTimeStamp(*Project.PackageFile(HeroPath)); }

		/** BP_Hero as the saved file has it. */
		UBlueprint* ReloadHero() const
		{
			UnloadTestPackage(HeroPath);
			return LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
		}

		static FString Serialize(const TSharedPtr<FJsonObject>& Object)
		{
			FString Text;
			FJsonSerializer::Serialize(Object.ToSharedRef(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
			return Text;
		}
	};

	const FBPVariableDescription* FindVariable(const UBlueprint* Blueprint, const TCHAR* Name)
	{
		const int32 Index = FBlueprintEditorUtils::FindNewVariableIndex(Blueprint, Name);
		return Index == INDEX_NONE ? nullptr : &Blueprint->NewVariables[Index];
	}
}

TEST_F(ManageBlueprintTest, BadRequestsAreRefusedBeforeAnythingChanges)
{
	const FDateTime Before = HeroFileTime();
	const struct
	{
		const TCHAR* Body;
		const TCHAR* Code;
		const TCHAR* Message;
	} Cases[] = {
		{TEXT("not json"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON")},
		{TEXT("[]"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON")},
		{TEXT("{\"operations\": []}"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string")},
		{TEXT("{\"blueprint\": 7, \"operations\": []}"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string")},
		// The Blueprint lookup comes before the operations check.
		{TEXT("{\"blueprint\": \"BP_Nowhere\"}"), TEXT("BLUEPRINT_NOT_FOUND"), TEXT("Blueprint not found: BP_Nowhere")},
		{TEXT("{\"blueprint\": \"BP_Hero\"}"), TEXT("MISSING_FIELD"), TEXT("'operations' array is required")},
		{TEXT("{\"blueprint\": \"BP_Hero\", \"operations\": {\"action\": \"add_variable\"}}"), TEXT("MISSING_FIELD"), TEXT("'operations' array is required")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Body));
		const TSharedPtr<FJsonObject> Envelope = Call(Case.Body);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject>* Error = nullptr;
		ASSERT_TRUE(Envelope->TryGetObjectField(TEXT("error"), Error));
		EXPECT_EQ((*Error)->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ((*Error)->GetStringField(TEXT("message")), Case.Message);
	}
	EXPECT_EQ(HeroFileTime(), Before);
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 0) << "no undo step was opened";
}

TEST_F(ManageBlueprintTest, TheBatchReportsEveryOperationAndSavesOnlyWhenSomethingMayHaveChanged)
{
	const struct
	{
		const char* Reason;
		const TCHAR* Operations;
		const TCHAR* ExpectedData;
		bool bSaved;
	} Cases[] = {
		{"an empty batch does nothing", TEXT("[]"),
			TEXT("{\"success\":true,\"blueprint\":\"/Game/Blueprints/BP_Hero\",\"operations_count\":0,\"results\":[],\"compilation\":{\"success\":true,\"errors\":[],\"warnings\":[]}}"),
			false},
		{"entries that are no objects are counted but get no result; a missing action changes nothing",
			TEXT("[1, \"x\", {\"name\": \"A\"}, {\"action\": \"\"}]"),
			TEXT("{\"success\":false,\"blueprint\":\"/Game/Blueprints/BP_Hero\",\"operations_count\":4,\"results\":["
				 "{\"success\":false,\"error_code\":\"MISSING_FIELD\",\"error\":\"'action' field is required\"},"
				 "{\"success\":false,\"error_code\":\"MISSING_FIELD\",\"error\":\"'action' field is required\"}],"
				 "\"compilation\":{\"success\":true,\"errors\":[],\"warnings\":[]}}"),
			false},
		{"a batch that only reads is neither compiled nor saved", TEXT("[{\"action\": \"Get_Class_Default\", \"property\": \"jumpmaxcount\"}]"),
			TEXT("{\"success\":true,\"blueprint\":\"/Game/Blueprints/BP_Hero\",\"operations_count\":1,\"results\":["
				 "{\"action\":\"Get_Class_Default\",\"success\":true,\"property\":\"jumpmaxcount\",\"type\":\"int32\",\"value\":\"1\"}],"
				 "\"compilation\":{\"success\":true,\"errors\":[],\"warnings\":[]}}"),
			false},
		{"an unknown action fails, names the valid ones and still compiles and saves", TEXT("[{\"action\": \"Fly\"}]"),
			TEXT("{\"success\":false,\"blueprint\":\"/Game/Blueprints/BP_Hero\",\"operations_count\":1,\"results\":["
				 "{\"action\":\"Fly\",\"success\":false,\"error_code\":\"UNKNOWN_ACTION\",\"error\":\"Unknown action: Fly\",\"suggestions\":[\"Valid actions: "
				 "add_variable, remove_variable, set_variable_property, add_function, remove_function, add_macro, remove_macro, add_custom_event, "
				 "add_function_param, remove_function_param, add_event_dispatcher, remove_event_dispatcher, add_interface, remove_interface, set_parent_class, "
				 "set_class_default, get_class_default\"]}],"
				 "\"compilation\":{\"success\":true,\"errors\":[],\"warnings\":[]}}"),
			true},
		{"a failure between two successes: both apply, the caller's letter case is kept",
			TEXT("[{\"action\": \"Add_Variable\", \"name\": \"Stamina\", \"type\": \"float\"}, {\"action\": \"add_variable\", \"name\": \"Health\", \"type\": \"int\"},"
				 " {\"action\": \"REMOVE_VARIABLE\", \"name\": \"bIsSprinting\"}]"),
			TEXT("{\"success\":false,\"blueprint\":\"/Game/Blueprints/BP_Hero\",\"operations_count\":3,\"results\":["
				 "{\"action\":\"Add_Variable\",\"success\":true,\"variable\":\"Stamina\"},"
				 "{\"action\":\"add_variable\",\"success\":false,\"error_code\":\"VARIABLE_ALREADY_EXISTS\",\"error\":\"Invalid variable name 'Health': \\\"Health\\\" is in use by another variable or function!\"},"
				 "{\"action\":\"REMOVE_VARIABLE\",\"success\":true,\"variable\":\"bIsSprinting\"}],"
				 "\"compilation\":{\"success\":true,\"errors\":[],\"warnings\":[]}}"),
			true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const FDateTime Before = HeroFileTime();
		FPlatformProcess::Sleep(1.1f); // file times have a resolution of one second
		EXPECT_EQ(Serialize(Batch(Case.Operations)), Case.ExpectedData);
		EXPECT_EQ(HeroFileTime() != Before, Case.bSaved);
	}
	const UBlueprint* Saved = ReloadHero();
	ASSERT_NE(Saved, nullptr);
	EXPECT_NE(FindVariable(Saved, TEXT("Stamina")), nullptr);
	EXPECT_EQ(FindVariable(Saved, TEXT("bIsSprinting")), nullptr);
	EXPECT_EQ(FindVariable(Saved, TEXT("Health"))->VarType.PinCategory, UEdGraphSchema_K2::PC_Real) << "the existing variable is unchanged";
}

TEST_F(ManageBlueprintTest, AFunctionsFirstOutputBringsAResultNodeTheEntryLeadsTo)
{
	EXPECT_TRUE(One(TEXT("{\"action\": \"add_function\", \"name\": \"Heal\"}"))->GetBoolField(TEXT("success")));
	EXPECT_TRUE(One(TEXT("{\"action\": \"add_function_param\", \"function\": \"Heal\", \"param_name\": \"Healed\", \"type\": \"int\", \"direction\": \"output\"}"))
					->GetBoolField(TEXT("success")));
	const UBlueprint* Saved = ReloadHero();
	const TObjectPtr<UEdGraph>* Heal = Saved->FunctionGraphs.FindByPredicate([](const UEdGraph* Graph) { return Graph->GetName() == TEXT("Heal"); });
	ASSERT_NE(Heal, nullptr);
	const UK2Node_FunctionEntry* Entry = FindTestNode<UK2Node_FunctionEntry>(Heal->Get());
	const UK2Node_FunctionResult* Result = FindTestNode<UK2Node_FunctionResult>(Heal->Get());
	ASSERT_TRUE(Entry && Result);
	EXPECT_NE(Result->FindPin(TEXT("Healed")), nullptr);
	ASSERT_EQ(Entry->FindPinChecked(UEdGraphSchema_K2::PN_Then)->LinkedTo.Num(), 1) << "the result node is reached, so the function returns its output";
	EXPECT_EQ(Entry->FindPinChecked(UEdGraphSchema_K2::PN_Then)->LinkedTo[0]->GetOwningNode(), Result);
	// Made as the editor makes it: beside the entry, naming the function, the user's to edit as the entry is.
	EXPECT_EQ(Result->NodePosX, Entry->NodePosX + 256);
	EXPECT_EQ(Result->NodePosY, Entry->NodePosY);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Result->FunctionReference.GetMemberName().ToString())), "Heal");
	EXPECT_TRUE(Entry->bIsEditable);
	EXPECT_TRUE(Result->bIsEditable);
}

TEST_F(ManageBlueprintTest, VariableOperationsSurviveSaveAndReload)
{
	const struct
	{
		const char* Reason;
		const TCHAR* Operation;
		const TCHAR* Expected;
	} Cases[] = {
		{"a replicated variable with a RepNotify function made on demand",
			TEXT("{\"action\": \"add_variable\", \"name\": \"Ammo\", \"type\": \"int\", \"default_value\": \"30\", \"category\": \"Combat\", \"replication\": \"repnotify\","
				 " \"expose_on_spawn\": true, \"save_game\": true, \"blueprint_read_only\": false}"),
			TEXT("{\"action\":\"add_variable\",\"success\":true,\"variable\":\"Ammo\"}")},
		{"a RepNotify function of the caller's choosing",
			TEXT("{\"action\": \"add_variable\", \"name\": \"Armor\", \"type\": \"float\", \"replication\": \"RepNotify\", \"rep_notify_func\": \"ArmorChanged\"}"),
			TEXT("{\"action\":\"add_variable\",\"success\":true,\"variable\":\"Armor\"}")},
		{"a notify function name the validator refuses is not made, and the variable keeps none",
			TEXT("{\"action\": \"add_variable\", \"name\": \"Stealth\", \"type\": \"bool\", \"replication\": \"RepNotify\", \"rep_notify_func\": \"On/Stealth\"}"),
			TEXT("{\"action\":\"add_variable\",\"success\":true,\"variable\":\"Stealth\"}")},
		{"an unparsable type", TEXT("{\"action\": \"add_variable\", \"name\": \"Bad\", \"type\": \"array<\"}"), nullptr},
		{"names the validator refuses never become members",
			TEXT("{\"action\": \"add_variable\", \"name\": \"Bad.Name\", \"type\": \"int\"}"),
			TEXT("{\"action\":\"add_variable\",\"success\":false,\"error_code\":\"INVALID_NAME\",\"error\":\"Invalid variable name 'Bad.Name': Name cannot contain any of these characters: \\\"',/.:|&!~\\n\\r\\t@#(){}[]=;^%$`\"}")},
		{"a graph's name is taken", TEXT("{\"action\": \"add_variable\", \"name\": \"EventGraph\", \"type\": \"int\"}"),
			TEXT("{\"action\":\"add_variable\",\"success\":false,\"error_code\":\"VARIABLE_ALREADY_EXISTS\",\"error\":\"Invalid variable name 'EventGraph': \\\"EventGraph\\\" is in use by another variable or function!\"}")},
		{"an inherited name is taken", TEXT("{\"action\": \"add_variable\", \"name\": \"bCanBeDamaged\", \"type\": \"bool\"}"),
			TEXT("{\"action\":\"add_variable\",\"success\":false,\"error_code\":\"VARIABLE_ALREADY_EXISTS\",\"error\":\"Invalid variable name 'bCanBeDamaged': \\\"bCanBeDamaged\\\" is in use by another variable or function!\"}")},
		{"a missing name", TEXT("{\"action\": \"add_variable\", \"type\": \"int\"}"),
			TEXT("{\"action\":\"add_variable\",\"success\":false,\"error_code\":\"MISSING_FIELD\",\"error\":\"'name' field is required for add_variable\"}")},
		{"string booleans: TRUE sets", TEXT("{\"action\": \"set_variable_property\", \"name\": \"ammo\", \"property\": \"Transient\", \"value\": \"TRUE\"}"),
			TEXT("{\"action\":\"set_variable_property\",\"success\":true,\"variable\":\"ammo\",\"property\":\"Transient\"}")},
		{"string booleans: 1 sets", TEXT("{\"action\": \"set_variable_property\", \"name\": \"Ammo\", \"property\": \"config\", \"value\": \"1\"}"),
			TEXT("{\"action\":\"set_variable_property\",\"success\":true,\"variable\":\"Ammo\",\"property\":\"config\"}")},
		{"string booleans: yes clears", TEXT("{\"action\": \"set_variable_property\", \"name\": \"Ammo\", \"property\": \"save_game\", \"value\": \"yes\"}"),
			TEXT("{\"action\":\"set_variable_property\",\"success\":true,\"variable\":\"Ammo\",\"property\":\"save_game\"}")},
		{"instance_editable false keeps the editable flag", TEXT("{\"action\": \"set_variable_property\", \"name\": \"Health\", \"property\": \"instance_editable\", \"value\": \"false\"}"),
			TEXT("{\"action\":\"set_variable_property\",\"success\":true,\"variable\":\"Health\",\"property\":\"instance_editable\"}")},
		{"a replication condition", TEXT("{\"action\": \"set_variable_property\", \"name\": \"Ammo\", \"property\": \"replication_condition\", \"value\": \"COND_OwnerOnly\"}"),
			TEXT("{\"action\":\"set_variable_property\",\"success\":true,\"variable\":\"Ammo\",\"property\":\"replication_condition\"}")},
		{"replication None clears both flags", TEXT("{\"action\": \"set_variable_property\", \"name\": \"Armor\", \"property\": \"replication\", \"value\": \"None\"}"),
			TEXT("{\"action\":\"set_variable_property\",\"success\":true,\"variable\":\"Armor\",\"property\":\"replication\"}")},
		{"Array turns an int into an array of int", TEXT("{\"action\": \"set_variable_property\", \"name\": \"Ammo\", \"property\": \"container_type\", \"value\": \"Array\"}"),
			TEXT("{\"action\":\"set_variable_property\",\"success\":true,\"variable\":\"Ammo\",\"property\":\"container_type\"}")},
		{"a bad condition is reported even for a name that is no variable",
			TEXT("{\"action\": \"set_variable_property\", \"name\": \"Ghost\", \"property\": \"replication_condition\", \"value\": \"COND_Sometimes\"}"),
			TEXT("{\"action\":\"set_variable_property\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"Unknown replication condition 'COND_Sometimes' (expected e.g. COND_OwnerOnly)\"}")},
		{"a map container is refused", TEXT("{\"action\": \"set_variable_property\", \"name\": \"Ammo\", \"property\": \"container_type\", \"value\": \"map\"}"),
			TEXT("{\"action\":\"set_variable_property\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"container_type must be none/array/set (got 'map'); "
				 "for a map, recreate the variable with type map<key,value>\"}")},
		{"any property of a name that is no variable", TEXT("{\"action\": \"set_variable_property\", \"name\": \"Ghost\", \"property\": \"category\", \"value\": \"X\"}"),
			TEXT("{\"action\":\"set_variable_property\",\"success\":false,\"error_code\":\"VARIABLE_NOT_FOUND\",\"error\":\"Variable not found: Ghost\"}")},
		{"an unknown property names the valid ones", TEXT("{\"action\": \"set_variable_property\", \"name\": \"Ammo\", \"property\": \"colour\"}"),
			TEXT("{\"action\":\"set_variable_property\",\"success\":false,\"error_code\":\"UNKNOWN_PROPERTY\",\"error\":\"Unknown variable property: colour\",\"suggestions\":[\"Valid properties: "
				 "category, replication, replication_condition, expose_on_spawn, save_game, blueprint_read_only, instance_editable, transient, config, container_type\"]}")},
		{"missing name or property", TEXT("{\"action\": \"set_variable_property\", \"name\": \"Ammo\"}"),
			TEXT("{\"action\":\"set_variable_property\",\"success\":false,\"error_code\":\"MISSING_FIELD\",\"error\":\"'name' and 'property' fields are required for set_variable_property\"}")},
		{"removing a name that is no variable is refused", TEXT("{\"action\": \"remove_variable\", \"name\": \"Ghost\"}"),
			TEXT("{\"action\":\"remove_variable\",\"success\":false,\"error_code\":\"VARIABLE_NOT_FOUND\",\"error\":\"Variable not found: Ghost\",")
				TEXT("\"suggestions\":[\"Only a variable this Blueprint declares itself can be removed; read them with blueprint_overview\"]}")},
		{"an inherited variable is not the Blueprint's to remove", TEXT("{\"action\": \"remove_variable\", \"name\": \"bCanBeDamaged\"}"),
			TEXT("{\"action\":\"remove_variable\",\"success\":false,\"error_code\":\"VARIABLE_NOT_FOUND\",\"error\":\"Variable not found: bCanBeDamaged\",")
				TEXT("\"suggestions\":[\"Only a variable this Blueprint declares itself can be removed; read them with blueprint_overview\"]}")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const TSharedPtr<FJsonObject> Result = One(Case.Operation);
		if (Case.Expected)
		{
			EXPECT_EQ(Serialize(Result), Case.Expected);
		}
		else
		{
			EXPECT_EQ(Result->GetStringField(TEXT("error_code")), TEXT("INVALID_TYPE"));
			EXPECT_TRUE(Result->GetStringField(TEXT("error")).StartsWith(TEXT("Failed to parse type 'array<': "))) << TCHAR_TO_UTF8(*Result->GetStringField(TEXT("error")));
		}
	}

	const UBlueprint* Saved = ReloadHero();
	ASSERT_NE(Saved, nullptr);
	const FBPVariableDescription* Ammo = FindVariable(Saved, TEXT("Ammo"));
	ASSERT_NE(Ammo, nullptr);
	const uint64 AmmoFlags = CPF_Net | CPF_RepNotify | CPF_ExposeOnSpawn | CPF_Transient | CPF_Config;
	EXPECT_EQ(Ammo->PropertyFlags & (AmmoFlags | CPF_SaveGame | CPF_BlueprintReadOnly), AmmoFlags);
	EXPECT_EQ(Ammo->RepNotifyFunc, FName(TEXT("OnRep_Ammo")));
	EXPECT_EQ(Ammo->ReplicationCondition, COND_OwnerOnly);
	EXPECT_EQ(Ammo->Category.ToString(), TEXT("Combat"));
	EXPECT_EQ(Ammo->VarType.PinCategory, UEdGraphSchema_K2::PC_Int);
	EXPECT_EQ(Ammo->VarType.ContainerType, EPinContainerType::Array);
	const FBPVariableDescription* Armor = FindVariable(Saved, TEXT("Armor"));
	ASSERT_NE(Armor, nullptr);
	EXPECT_EQ(Armor->PropertyFlags & (CPF_Net | CPF_RepNotify), 0u);
	EXPECT_EQ(Armor->RepNotifyFunc, FName(TEXT("ArmorChanged"))) << "turning replication off keeps the stored function name";
	const FBPVariableDescription* Health = FindVariable(Saved, TEXT("Health"));
	EXPECT_EQ(Health->PropertyFlags & (CPF_Edit | CPF_DisableEditOnInstance), CPF_Edit | CPF_DisableEditOnInstance);
	TArray<FString> FunctionNames;
	for (const UEdGraph* Graph : Saved->FunctionGraphs)
	{
		FunctionNames.Add(Graph->GetName());
	}
	EXPECT_TRUE(FunctionNames.Contains(TEXT("OnRep_Ammo")));
	EXPECT_TRUE(FunctionNames.Contains(TEXT("ArmorChanged")));
	EXPECT_EQ(FindVariable(Saved, TEXT("Bad.Name")), nullptr);
	const FBPVariableDescription* Stealth = FindVariable(Saved, TEXT("Stealth"));
	ASSERT_NE(Stealth, nullptr);
	EXPECT_EQ(Stealth->PropertyFlags & (CPF_Net | CPF_RepNotify), CPF_Net | CPF_RepNotify);
	EXPECT_TRUE(Stealth->RepNotifyFunc.IsNone());
	EXPECT_FALSE(FunctionNames.Contains(TEXT("On/Stealth")));
	const UClass* Generated = Saved->GeneratedClass.Get();
	ASSERT_NE(Generated, nullptr);
	EXPECT_NE(Generated->FindPropertyByName(TEXT("Ammo")), nullptr);
}

TEST_F(ManageBlueprintTest, RemovingAVariableInUseTakesItsGetAndSetNodesSoTheBlueprintStillCompiles)
{
	// The door reads bIsOpen twice and sets it once.
	const auto VariableNodes = [](const UBlueprint* Blueprint, FName Name) {
		TArray<UEdGraph*> Graphs;
		Blueprint->GetAllGraphs(Graphs);
		int32 Count = 0;
		for (const UEdGraph* Graph : Graphs)
		{
			TArray<UK2Node_Variable*> Nodes;
			Graph->GetNodesOfClass(Nodes);
			Count += Nodes.FilterByPredicate([Name](const UK2Node_Variable* Node) { return Node->GetVarName() == Name; }).Num();
		}
		return Count;
	};
	ASSERT_EQ(VariableNodes(LoadSample(TEXT("/Game/Blueprints/BP_Door.BP_Door")), TEXT("bIsOpen")), 3);
	const TSharedPtr<FJsonObject> Envelope =
		Call(TEXT(R"({"blueprint": "/Game/Blueprints/BP_Door", "operations": [{"action": "remove_variable", "name": "bIsOpen"}]})"));
	const TSharedPtr<FJsonObject> Data = Envelope->GetObjectField(TEXT("data"));
	EXPECT_EQ(Serialize(Data->GetArrayField(TEXT("results"))[0]->AsObject()), TEXT("{\"action\":\"remove_variable\",\"success\":true,\"variable\":\"bIsOpen\"}"));
	EXPECT_EQ(Serialize(Data->GetObjectField(TEXT("compilation"))), TEXT("{\"success\":true,\"errors\":[],\"warnings\":[]}"));

	UnloadTestPackage(TEXT("/Game/Blueprints/BP_Door"));
	UBlueprint* Reloaded = LoadSample(TEXT("/Game/Blueprints/BP_Door.BP_Door"));
	ASSERT_NE(Reloaded, nullptr);
	EXPECT_EQ(FindVariable(Reloaded, TEXT("bIsOpen")), nullptr);
	EXPECT_EQ(VariableNodes(Reloaded, TEXT("bIsOpen")), 0) << "no Get or Set of the removed variable is left";
	FKismetEditorUtilities::CompileBlueprint(Reloaded);
	EXPECT_NE(Reloaded->Status, BS_Error);
}

TEST_F(ManageBlueprintTest, AVariableDefaultItsTypeCannotHoldIsRefusedSoTheSavedClassLoadsWithoutWarnings)
{
	const struct
	{
		const char* Reason;
		const TCHAR* Name;
		const TCHAR* Type;
		const TCHAR* Default;
		/** The error text of a refused default; null when the variable is added. */
		const TCHAR* Error;
	} Cases[] = {
		{"an enumeration takes its own names only", TEXT("Slot"), TEXT("enum:ECollisionChannel"), TEXT("None"),
			TEXT("Default value 'None' does not fit type 'enum:ECollisionChannel': 'None' is not a valid enumerant of '<ECollisionChannel>'; valid: ECC_WorldStatic (WorldStatic), ")
				TEXT("ECC_WorldDynamic (WorldDynamic), ECC_Pawn (Pawn), ECC_Visibility (Visibility), ECC_Camera (Camera), ECC_PhysicsBody (PhysicsBody), ")
				TEXT("ECC_Vehicle (Vehicle), ECC_Destructible (Destructible), ECC_EngineTraceChannel1, ECC_EngineTraceChannel2, ")
				TEXT("ECC_EngineTraceChannel3, ECC_EngineTraceChannel4, ECC_EngineTraceChannel5, ECC_EngineTraceChannel6, ECC_GameTraceChannel1, ECC_GameTraceChannel2, ")
				TEXT("ECC_GameTraceChannel3, ECC_GameTraceChannel4, ECC_GameTraceChannel5, ECC_GameTraceChannel6, ECC_GameTraceChannel7, ECC_GameTraceChannel8, ")
				TEXT("ECC_GameTraceChannel9, ECC_GameTraceChannel10, ECC_GameTraceChannel11, ECC_GameTraceChannel12, ECC_GameTraceChannel13, ECC_GameTraceChannel14, ")
				TEXT("ECC_GameTraceChannel15, ECC_GameTraceChannel16, ECC_GameTraceChannel17, ECC_GameTraceChannel18, ECC_OverlapAll_Deprecated")},
		{"an enumeration's name", TEXT("Channel"), TEXT("enum:ECollisionChannel"), TEXT("ECC_Pawn"), nullptr},
		{"an integer", TEXT("Count"), TEXT("int"), TEXT("Hello"), TEXT("Default value 'Hello' does not fit type 'int': Expected a valid number for an integer property")},
		{"a float", TEXT("Speed"), TEXT("float"), TEXT("a,,b"), TEXT("Default value 'a,,b' does not fit type 'float': Expected a valid number for an float property")},
		{"a structure's text must be whole", TEXT("Offset"), TEXT("struct:Vector"), TEXT("(X=1,Y=2"),
			TEXT("Default value '(X=1,Y=2' does not fit type 'struct:Vector': Invalid value for an FVector")},
		{"a float past the float range", TEXT("Reach"), TEXT("float"), TEXT("1e300"),
			TEXT("Default value '1e300' does not fit type 'float': 'default_value' must be a finite number within the float range (about \u00B13.4e38)")},
		{"a double takes what a float cannot", TEXT("Distance"), TEXT("double"), TEXT("1e300"), nullptr},
		{"a number that fits", TEXT("Lives"), TEXT("int"), TEXT("3"), nullptr},
		{"an integer one past its range, which the import would read as nothing", TEXT("Score"), TEXT("int"), TEXT("2147483648"),
			TEXT("Default value '2147483648' does not fit type 'int': the variable holds whole numbers from -2147483648 to 2147483647")},
		{"the lowest integer", TEXT("Floor"), TEXT("int"), TEXT("-2147483648"), nullptr},
		{"a hexadecimal integer past its range", TEXT("Mask"), TEXT("int"), TEXT("0x100000000"),
			TEXT("Default value '0x100000000' does not fit type 'int': the variable holds whole numbers from -2147483648 to 2147483647")},
		{"a 64-bit integer one below its range", TEXT("Debt"), TEXT("int64"), TEXT("-9223372036854775809"),
			TEXT("Default value '-9223372036854775809' does not fit type 'int64': the variable holds whole numbers from -9223372036854775808 to 9223372036854775807")},
		{"the highest 64-bit integer", TEXT("Hoard"), TEXT("int64"), TEXT("9223372036854775807"), nullptr},
		{"a boolean that is neither", TEXT("bUnsure"), TEXT("bool"), TEXT("maybe"),
			TEXT("Default value 'maybe' does not fit type 'bool': a boolean default is true or false (also yes/no, 1/0)")},
		{"a boolean word the import reads", TEXT("bReady"), TEXT("bool"), TEXT("True"), nullptr},
		{"a switch word the engine's boolean import does not read", TEXT("bLit"), TEXT("bool"), TEXT("on"),
			TEXT("Default value 'on' does not fit type 'bool': a boolean default is true or false (also yes/no, 1/0)")},
		{"a string takes any text", TEXT("Motto"), TEXT("string"), TEXT("None"), nullptr},
		{"no default at all", TEXT("Plain"), TEXT("int"), TEXT(""), nullptr},
		{"an object reference names an object", TEXT("Target"), TEXT("object:Actor"), TEXT("Hello"),
			TEXT("Default value 'Hello' does not fit type 'object:Actor': no object is at 'Hello'; give the path of an existing object (/Game/Folder/Asset.Asset) or None")},
		{"an object reference to nothing", TEXT("Victim"), TEXT("object:Actor"), TEXT("None"), nullptr},
		{"a soft reference names a path", TEXT("Portrait"), TEXT("softobject:Actor"), TEXT("Hello"),
			TEXT("Default value 'Hello' does not fit type 'softobject:Actor': 'Hello' is no object path; give one (/Game/Folder/Asset.Asset) or None")},
		{"a soft reference to an actor of a level not loaded", TEXT("Banner"), TEXT("softobject:Actor"), TEXT("/Game/Maps/Arena.Arena:PersistentLevel.Banner"), nullptr},
		{"a class reference to a class of another line", TEXT("Spawned"), TEXT("class:Pawn"), TEXT("/Script/Engine.Actor"),
			TEXT("Default value '/Script/Engine.Actor' does not fit type 'class:Pawn': '/Script/Engine.Actor' is not a class derived from Pawn")},
		{"a class reference in the engine's written form", TEXT("SpawnedPawn"), TEXT("class:Actor"), TEXT("/Script/CoreUObject.Class'/Script/Engine.Pawn'"), nullptr},
		{"a container's default is a list", TEXT("Counts"), TEXT("array<int>"), TEXT("Hello"),
			TEXT("Default value 'Hello' does not fit type 'array<int>': a container's default is written (A,B,...), a map's ((Key,Value),...)")},
		{"an element its type cannot hold", TEXT("Steps"), TEXT("array<int>"), TEXT("(1,x)"),
			TEXT("Default value '(1,x)' does not fit type 'array<int>': Expected a valid number for an integer property")},
		{"an empty element in the middle", TEXT("Gaps"), TEXT("array<int>"), TEXT("(1,,2)"),
			TEXT("Default value '(1,,2)' does not fit type 'array<int>': a container's default is written (A,B,...), a map's ((Key,Value),...)")},
		{"a list of numbers", TEXT("Levels"), TEXT("array<int>"), TEXT("(1,2,3)"), nullptr},
		{"an empty list", TEXT("Nothing"), TEXT("array<float>"), TEXT("()"), nullptr},
		{"a set of names", TEXT("Names"), TEXT("set<name>"), TEXT("(Alpha,Beta)"), nullptr},
		{"a text element with a blank, unquoted", TEXT("Lines"), TEXT("array<string>"), TEXT("(Hello there)"),
			TEXT("Default value '(Hello there)' does not fit type 'array<string>': the element Hello there needs quotes (\"...\")")},
		{"a map of names to numbers", TEXT("Scores"), TEXT("map<name, int>"), TEXT("((Alpha,1),(Beta,2))"), nullptr},
		{"a map entry without its value", TEXT("Ranks"), TEXT("map<name, int>"), TEXT("((Alpha))"),
			TEXT("Default value '((Alpha))' does not fit type 'map<name, int>': a container's default is written (A,B,...), a map's ((Key,Value),...)")},
		{"a map value its type cannot hold", TEXT("Weights"), TEXT("map<name, int>"), TEXT("((Alpha,heavy))"),
			TEXT("Default value '((Alpha,heavy))' does not fit type 'map<name, int>': Expected a valid number for an integer property")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const TSharedPtr<FJsonObject> Result = One(FString::Printf(TEXT("{\"action\": \"add_variable\", \"name\": \"%s\", \"type\": \"%s\", \"default_value\": \"%s\", \"category\": \"Checked\"}"),
			Case.Name, Case.Type, Case.Default));
		EXPECT_EQ(Result->GetBoolField(TEXT("success")), Case.Error == nullptr);
		if (Case.Error)
		{
			EXPECT_EQ(Result->GetStringField(TEXT("error_code")), TEXT("INVALID_VALUE"));
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Result->GetStringField(TEXT("error")))), std::string(TCHAR_TO_UTF8(Case.Error)));
		}
	}

	FLogCapture Log;
	const UBlueprint* Saved = ReloadHero();
	ASSERT_NE(Saved, nullptr);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Invalid default value")), 0);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const FBPVariableDescription* Variable = FindVariable(Saved, Case.Name);
		EXPECT_EQ(Variable != nullptr, Case.Error == nullptr) << "a refused default adds no variable";
		if (Variable)
		{
			EXPECT_EQ(Variable->DefaultValue, Case.Default);
		}
	}
	const UClass* Generated = Saved->GeneratedClass.Get();
	ASSERT_NE(Generated, nullptr);
	const FProperty* Channel = Generated->FindPropertyByName(TEXT("Channel"));
	ASSERT_NE(Channel, nullptr);
	FString ChannelText;
	Channel->ExportTextItem_InContainer(ChannelText, Generated->GetDefaultObject(), nullptr, nullptr, PPF_None);
	EXPECT_EQ(ChannelText, TEXT("ECC_Pawn")) << "the class defaults read the default that was kept";
}

TEST_F(ManageBlueprintTest, VariableTypesTheEngineCannotHoldAreRefusedAndAStructureVariableLoadsFinite)
{
	// The structure the editor once crashed on: a member of its own type is refused, so a variable of it is finite.
	MadePackages.Add(TEXT("/Game/Tests/S_Loop"));
	const TSharedPtr<FJsonObject> Made = Data("create_asset",
		TEXT(R"({"asset_type": "UserDefinedStruct", "name": "S_Loop", "path": "/Game/Tests", "fields": [{"name": "Next", "type": "struct:/Game/Tests/S_Loop"}]})"));
	EXPECT_TRUE(Made->GetArrayField(TEXT("fields"))[0]->AsObject()->HasField(TEXT("error")));
	ASSERT_TRUE(SaveTestAsset(LoadObject<UObject>(nullptr, TEXT("/Game/Tests/S_Loop.S_Loop"))));

	const struct
	{
		const TCHAR* Name;
		const TCHAR* Type;
		/** The error of a refused type; null when the variable is added. */
		const TCHAR* Error;
	} Cases[] = {
		{TEXT("Grid"), TEXT("array<array<int>>"),
			TEXT("Failed to parse type 'array<array<int>>': A container cannot hold another container ('array<int>' inside 'array<array<int>>'); hold the inner one in a structure instead")},
		{TEXT("Lists"), TEXT("map<string,array<int>>"),
			TEXT("Failed to parse type 'map<string,array<int>>': A container cannot hold another container ('array<int>' inside 'map<string,array<int>>'); hold the inner one ")
				TEXT("in a structure instead")},
		{TEXT("Bags"), TEXT("set<array<int>>"),
			TEXT("Failed to parse type 'set<array<int>>': A container cannot hold another container ('array<int>' inside 'set<array<int>>'); hold the inner one in a structure instead")},
		{TEXT("Row"), TEXT("array<int>"), nullptr},
		{TEXT("Loop"), TEXT("struct:/Game/Tests/S_Loop"), nullptr},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		const TSharedPtr<FJsonObject> Result = One(FString::Printf(TEXT(R"({"action": "add_variable", "name": "%s", "type": "%s"})"), Case.Name, Case.Type));
		EXPECT_EQ(Result->GetBoolField(TEXT("success")), Case.Error == nullptr);
		if (Case.Error)
		{
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Result->GetStringField(TEXT("error_code")))), "INVALID_TYPE");
			EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Result->GetStringField(TEXT("error")))), std::string(TCHAR_TO_UTF8(Case.Error)));
		}
	}

	UnloadTestPackage(TEXT("/Game/Tests/S_Loop"));
	const UBlueprint* Saved = ReloadHero();
	ASSERT_NE(Saved, nullptr);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		EXPECT_EQ(FindVariable(Saved, Case.Name) != nullptr, Case.Error == nullptr);
	}
	const FBPVariableDescription* Row = FindVariable(Saved, TEXT("Row"));
	ASSERT_NE(Row, nullptr);
	EXPECT_EQ(Row->VarType.ContainerType, EPinContainerType::Array);
	EXPECT_EQ(Row->VarType.PinCategory, UEdGraphSchema_K2::PC_Int);
	const FStructProperty* Loop = CastField<FStructProperty>(Saved->GeneratedClass->FindPropertyByName(TEXT("Loop")));
	ASSERT_NE(Loop, nullptr);
	EXPECT_EQ(Loop->Struct->GetPathName(), TEXT("/Game/Tests/S_Loop.S_Loop"));
	EXPECT_NE(Saved->GeneratedClass->GetDefaultObject(), nullptr) << "the class defaults hold a finite value of the structure";
}

TEST_F(ManageBlueprintTest, AUserEnumerationDefaultIsTakenByItsDisplayNameAndSavedByItsEnumeratorName)
{
	MadePackages.Add(TEXT("/Game/Tests/E_Gear"));
	Data("create_asset", TEXT(R"({"asset_type": "UserDefinedEnum", "name": "E_Gear", "path": "/Game/Tests", "entries": ["First", "Second"]})"));
	const struct
	{
		const char* Why;
		const TCHAR* Name;
		const TCHAR* Default;
		/** The default the variable keeps; null when refused. */
		const TCHAR* Kept;
		/** The value the class defaults read back. */
		int64 Value;
	} Cases[] = {
		{"a display name, as create_asset answered it", TEXT("Gear"), TEXT("Second"), TEXT("NewEnumerator1"), 1},
		{"an enumerator name", TEXT("LowGear"), TEXT("NewEnumerator0"), TEXT("NewEnumerator0"), 0},
		{"neither", TEXT("NoGear"), TEXT("Third"), nullptr, 0},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const TSharedPtr<FJsonObject> Result =
			One(FString::Printf(TEXT("{\"action\": \"add_variable\", \"name\": \"%s\", \"type\": \"enum:/Game/Tests/E_Gear.E_Gear\", \"default_value\": \"%s\"}"), Case.Name, Case.Default));
		EXPECT_EQ(Result->GetBoolField(TEXT("success")), Case.Kept != nullptr);
		if (!Case.Kept)
		{
			EXPECT_EQ(Result->GetStringField(TEXT("error_code")), TEXT("INVALID_VALUE"));
			EXPECT_EQ(Result->GetStringField(TEXT("error")), TEXT("Default value 'Third' does not fit type 'enum:/Game/Tests/E_Gear.E_Gear': 'Third' is not a valid enumerant of '<E_Gear>'; "
																   "valid: NewEnumerator0 (First), NewEnumerator1 (Second)"));
		}
	}

	FLogCapture Log;
	const UBlueprint* Saved = ReloadHero();
	ASSERT_NE(Saved, nullptr);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Invalid default value")), 0);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FBPVariableDescription* Variable = FindVariable(Saved, Case.Name);
		ASSERT_EQ(Variable != nullptr, Case.Kept != nullptr);
		if (!Variable)
		{
			continue;
		}
		EXPECT_EQ(Variable->DefaultValue, Case.Kept);
		const FNumericProperty* Property = CastField<FNumericProperty>(Saved->GeneratedClass->FindPropertyByName(Case.Name));
		ASSERT_NE(Property, nullptr);
		EXPECT_EQ(Property->GetSignedIntPropertyValue(Property->ContainerPtrToValuePtr<void>(Saved->GeneratedClass->GetDefaultObject())), Case.Value);
	}
}

TEST_F(ManageBlueprintTest, FunctionsMacrosEventsAndDispatchersSurviveSaveAndReload)
{
	const struct
	{
		const char* Reason;
		const TCHAR* Operation;
		const TCHAR* Expected;
		const TCHAR* Code = TEXT("");
	} Cases[] = {
		{"a pure, const, private function with an input, an output and a skipped parameter",
			TEXT("{\"action\": \"add_function\", \"name\": \"ComputeDamage\", \"inputs\": [{\"name\": \"Base\", \"type\": \"float\"}, {\"name\": \"Bad\", \"type\": \"array<\"}, 3],"
				 " \"outputs\": [{\"name\": \"Result\", \"type\": \"bool\"}], \"pure\": true, \"const\": true, \"access\": \"private\", \"category\": \"Combat\"}"),
			nullptr, TEXT("")},
		{"a name differing only in letter case is taken", TEXT("{\"action\": \"add_function\", \"name\": \"computedamage\"}"),
			TEXT("{\"action\":\"add_function\",\"success\":false,\"error_code\":\"FUNCTION_ALREADY_EXISTS\",\"error\":\"Function 'computedamage' already exists\"}")},
		{"a name the validator refuses never becomes a graph", TEXT("{\"action\": \"add_function\", \"name\": \"Do/It\"}"),
			TEXT("{\"action\":\"add_function\",\"success\":false,\"error_code\":\"GRAPH_CREATE_FAILED\",\"error\":\"Could not create function graph 'Do/It'\"}")},
		{"a variable's name cannot become a function", TEXT("{\"action\": \"add_function\", \"name\": \"Health\"}"),
			TEXT("{\"action\":\"add_function\",\"success\":false,\"error_code\":\"GRAPH_CREATE_FAILED\",\"error\":\"Could not create function graph 'Health'\"}")},
		{"a public function to take parameters", TEXT("{\"action\": \"add_function\", \"name\": \"Heal\", \"access\": \"Public\"}"),
			TEXT("{\"action\":\"add_function\",\"success\":true,\"function\":\"Heal\",\"graph\":\"Heal\"}")},
		{"an output parameter", TEXT("{\"action\": \"add_function_param\", \"function\": \"heal\", \"param_name\": \"Healed\", \"type\": \"int\", \"direction\": \"OUT\"}"),
			TEXT("{\"action\":\"add_function_param\",\"success\":true,\"direction\":\"output\",\"param\":\"Healed\",\"function\":\"heal\"}")},
		{"an input parameter by default", TEXT("{\"action\": \"add_function_param\", \"function\": \"Heal\", \"param_name\": \"Amount\", \"type\": \"float\", \"direction\": \"sideways\"}"),
			TEXT("{\"action\":\"add_function_param\",\"success\":true,\"direction\":\"input\",\"param\":\"Amount\",\"function\":\"Heal\"}")},
		{"a refused type", TEXT("{\"action\": \"add_function_param\", \"function\": \"Heal\", \"param_name\": \"X\", \"type\": \"\"}"), nullptr, TEXT("INVALID_TYPE")},
		{"a parameter of no function", TEXT("{\"action\": \"add_function_param\", \"function\": \"Nope\", \"param_name\": \"X\", \"type\": \"int\"}"),
			TEXT("{\"action\":\"add_function_param\",\"success\":false,\"error_code\":\"FUNCTION_NOT_FOUND\",\"error\":\"Function/macro 'Nope' not found\"}")},
		{"removing the output parameter", TEXT("{\"action\": \"remove_function_param\", \"function\": \"Heal\", \"param_name\": \"healed\"}"),
			TEXT("{\"action\":\"remove_function_param\",\"success\":true,\"param\":\"healed\",\"function\":\"Heal\"}")},
		{"removing a parameter that is not there", TEXT("{\"action\": \"remove_function_param\", \"function\": \"Heal\", \"param_name\": \"Healed\"}"),
			TEXT("{\"action\":\"remove_function_param\",\"success\":false,\"error_code\":\"PARAM_NOT_FOUND\",\"error\":\"Parameter 'Healed' not found in 'Heal'\"}")},
		{"a macro with an input and an output",
			TEXT("{\"action\": \"add_macro\", \"name\": \"Clamp01\", \"inputs\": [{\"name\": \"In\", \"type\": \"float\"}], \"outputs\": [{\"name\": \"Out\", \"type\": \"float\"}]}"),
			TEXT("{\"action\":\"add_macro\",\"success\":true,\"macro\":\"Clamp01\",\"graph\":\"Clamp01\"}")},
		{"a macro input has no function field", TEXT("{\"action\": \"add_function_param\", \"function\": \"Clamp01\", \"param_name\": \"Alpha\", \"type\": \"float\"}"),
			TEXT("{\"action\":\"add_function_param\",\"success\":true,\"direction\":\"input\",\"param\":\"Alpha\"}")},
		{"a macro twice", TEXT("{\"action\": \"add_macro\", \"name\": \"CLAMP01\"}"),
			TEXT("{\"action\":\"add_macro\",\"success\":false,\"error_code\":\"MACRO_ALREADY_EXISTS\",\"error\":\"Macro 'CLAMP01' already exists\"}")},
		{"a server event, reliable and validated",
			TEXT("{\"action\": \"add_custom_event\", \"name\": \"ServerFire\", \"replication\": \"server\", \"reliable\": true, \"with_validation\": true,"
				 " \"params\": [{\"name\": \"Target\", \"type\": \"object:Actor\"}]}"),
			nullptr, TEXT("")},
		{"an event of a name another event has", TEXT("{\"action\": \"add_custom_event\", \"name\": \"ServerFire\"}"),
			TEXT("{\"action\":\"add_custom_event\",\"success\":false,\"error_code\":\"INVALID_NAME\",\"error\":\"Invalid event name 'ServerFire': "
				 "\\\"ServerFire\\\" is in use by another variable or function!\"}")},
		{"an event of the name of an event the Blueprint was loaded with", TEXT("{\"action\": \"add_custom_event\", \"name\": \"DoubleJump\"}"), nullptr, TEXT("INVALID_NAME")},
		{"an event of a function's name", TEXT("{\"action\": \"add_custom_event\", \"name\": \"heal\"}"), nullptr, TEXT("INVALID_NAME")},
		{"an event of an inherited event's name", TEXT("{\"action\": \"add_custom_event\", \"name\": \"ReceiveBeginPlay\"}"), nullptr, TEXT("INVALID_NAME")},
		{"an event name longer than the engine allows", TEXT("{\"action\": \"add_custom_event\", \"name\": \"Eventxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"}"),
			TEXT("{\"action\":\"add_custom_event\",\"success\":false,\"error_code\":\"INVALID_NAME\",\"error\":\"Invalid event name 'Eventxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx': "
				 "Names must have fewer than 100 characters!\"}")},
		{"an event parameter name the engine refuses", TEXT("{\"action\": \"add_custom_event\", \"name\": \"Ping\", \"params\": [{\"name\": \"a.b\", \"type\": \"int\"}]}"),
			TEXT("{\"action\":\"add_custom_event\",\"success\":false,\"error_code\":\"INVALID_NAME\",\"error\":\"Invalid parameter name 'a.b': "
				 "Name cannot contain any of these characters: \\\"',/.:|&!~\\n\\r\\t@#(){}[]=;^%$`\"}")},
		{"a function parameter without a name", TEXT("{\"action\": \"add_function\", \"name\": \"Unnamed\", \"inputs\": [{\"type\": \"int\"}]}"),
			TEXT("{\"action\":\"add_function\",\"success\":false,\"error_code\":\"INVALID_NAME\",\"error\":\"Invalid parameter name '': Name cannot be empty.\"}")},
		{"a macro output name the engine refuses", TEXT("{\"action\": \"add_macro\", \"name\": \"Twice\", \"outputs\": [{\"name\": \"x:y\", \"type\": \"int\"}]}"), nullptr,
			TEXT("INVALID_NAME")},
		{"a parameter added without a name", TEXT("{\"action\": \"add_function_param\", \"function\": \"Heal\", \"type\": \"int\"}"),
			TEXT("{\"action\":\"add_function_param\",\"success\":false,\"error_code\":\"INVALID_NAME\",\"error\":\"Invalid parameter name '': Name cannot be empty.\"}")},
		{"a parameter added with a name the engine refuses", TEXT("{\"action\": \"add_function_param\", \"function\": \"Heal\", \"param_name\": \"Amount/2\", \"type\": \"int\"}"),
			nullptr, TEXT("INVALID_NAME")},
		{"a dispatcher parameter name the engine refuses",
			TEXT("{\"action\": \"add_event_dispatcher\", \"name\": \"OnBad\", \"params\": [{\"name\": \"a,b\", \"type\": \"int\"}]}"), nullptr, TEXT("INVALID_NAME")},
		{"an event in a graph that is not there", TEXT("{\"action\": \"add_custom_event\", \"name\": \"E\", \"graph\": \"Nowhere\"}"),
			TEXT("{\"action\":\"add_custom_event\",\"success\":false,\"error_code\":\"GRAPH_NOT_FOUND\",\"error\":\"Graph not found: Nowhere\"}")},
		{"an event name no member could have", TEXT("{\"action\": \"add_custom_event\", \"name\": \"Fire!\"}"), nullptr, TEXT("INVALID_NAME")},
		{"a dispatcher with one valid and one unnamed parameter",
			TEXT("{\"action\": \"add_event_dispatcher\", \"name\": \"OnDied\", \"params\": [{\"name\": \"Killer\", \"type\": \"object:Actor\"}, {\"name\": \"\", \"type\": \"int\"}]}"),
			TEXT("{\"action\":\"add_event_dispatcher\",\"params_added\":1,\"success\":true,\"dispatcher\":\"OnDied\",\"warnings\":[\"params entry skipped: empty name\"]}")},
		{"a dispatcher twice", TEXT("{\"action\": \"add_event_dispatcher\", \"name\": \"OnDied\"}"),
			TEXT("{\"action\":\"add_event_dispatcher\",\"success\":false,\"error_code\":\"DISPATCHER_ALREADY_EXISTS\",\"error\":\"Event dispatcher 'OnDied' already exists or could not be added\"}")},
		{"a dispatcher to remove", TEXT("{\"action\": \"add_event_dispatcher\", \"name\": \"OnGone\"}"),
			TEXT("{\"action\":\"add_event_dispatcher\",\"params_added\":0,\"success\":true,\"dispatcher\":\"OnGone\"}")},
		{"removing it", TEXT("{\"action\": \"remove_event_dispatcher\", \"name\": \"OnGone\"}"),
			TEXT("{\"action\":\"remove_event_dispatcher\",\"success\":true,\"dispatcher\":\"OnGone\"}")},
		{"removing a dispatcher that is not there", TEXT("{\"action\": \"remove_event_dispatcher\", \"name\": \"OnNothing\"}"),
			TEXT("{\"action\":\"remove_event_dispatcher\",\"success\":true,\"dispatcher\":\"OnNothing\"}")},
		{"a macro to remove", TEXT("{\"action\": \"add_macro\", \"name\": \"Temp\"}"), TEXT("{\"action\":\"add_macro\",\"success\":true,\"macro\":\"Temp\",\"graph\":\"Temp\"}")},
		{"removing it", TEXT("{\"action\": \"remove_macro\", \"name\": \"temp\"}"), TEXT("{\"action\":\"remove_macro\",\"success\":true,\"macro\":\"temp\"}")},
		{"removing a function that is not there", TEXT("{\"action\": \"remove_function\", \"name\": \"Nope\"}"),
			TEXT("{\"action\":\"remove_function\",\"success\":false,\"error_code\":\"FUNCTION_NOT_FOUND\",\"error\":\"Function graph not found: Nope\"}")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const TSharedPtr<FJsonObject> Result = One(Case.Operation);
		if (Case.Expected)
		{
			EXPECT_EQ(Serialize(Result), Case.Expected);
		}
		else
		{
			// Results whose text carries generated names or the parser's and validator's own wording.
			FString Code;
			Result->TryGetStringField(TEXT("error_code"), Code);
			EXPECT_EQ(Code, Case.Code) << TCHAR_TO_UTF8(*Serialize(Result));
		}
	}

	const UBlueprint* Saved = ReloadHero();
	ASSERT_NE(Saved, nullptr);
	const UClass* Generated = Saved->GeneratedClass.Get();
	ASSERT_NE(Generated, nullptr);
	const UFunction* Compute = Generated->FindFunctionByName(TEXT("ComputeDamage"));
	ASSERT_NE(Compute, nullptr);
	EXPECT_TRUE(Compute->HasAnyFunctionFlags(FUNC_BlueprintPure));
	EXPECT_TRUE(Compute->HasAnyFunctionFlags(FUNC_Const));
	EXPECT_TRUE(Compute->HasAnyFunctionFlags(FUNC_Private));
	EXPECT_FALSE(Compute->HasAnyFunctionFlags(FUNC_Public));
	EXPECT_NE(Compute->FindPropertyByName(TEXT("Base")), nullptr);
	EXPECT_NE(Compute->FindPropertyByName(TEXT("Result")), nullptr);
	EXPECT_EQ(Compute->FindPropertyByName(TEXT("Bad")), nullptr);
	const UFunction* Heal = Generated->FindFunctionByName(TEXT("Heal"));
	ASSERT_NE(Heal, nullptr);
	EXPECT_NE(Heal->FindPropertyByName(TEXT("Amount")), nullptr);
	EXPECT_EQ(Heal->FindPropertyByName(TEXT("Healed")), nullptr);
	EXPECT_TRUE(Heal->HasAnyFunctionFlags(FUNC_Public));
	const UFunction* ServerFire = Generated->FindFunctionByName(TEXT("ServerFire"));
	ASSERT_NE(ServerFire, nullptr);
	EXPECT_TRUE(ServerFire->HasAllFunctionFlags(FUNC_Net | FUNC_NetServer | FUNC_NetReliable | FUNC_NetValidate));
	EXPECT_NE(ServerFire->FindPropertyByName(TEXT("Target")), nullptr);
	EXPECT_EQ(Generated->FindFunctionByName(TEXT("Fire!")), nullptr);
	for (const TCHAR* Refused : {TEXT("Ping"), TEXT("Unnamed")})
	{
		EXPECT_EQ(Generated->FindFunctionByName(Refused), nullptr) << "a refused parameter leaves nothing of " << TCHAR_TO_UTF8(Refused);
	}
	EXPECT_EQ(Generated->FindPropertyByName(TEXT("OnBad")), nullptr);
	EXPECT_EQ(Heal->FindPropertyByName(TEXT("None")), nullptr);
	int32 DoubleJumpEvents = 0;
	for (const UEdGraphNode* Node : Saved->UbergraphPages[0]->Nodes)
	{
		const UK2Node_CustomEvent* Event = Cast<UK2Node_CustomEvent>(Node);
		DoubleJumpEvents += Event && Event->CustomFunctionName == FName(TEXT("DoubleJump")) ? 1 : 0;
	}
	EXPECT_EQ(DoubleJumpEvents, 1);
	TArray<FString> Macros;
	for (const UEdGraph* Graph : Saved->MacroGraphs)
	{
		Macros.Add(Graph->GetName());
	}
	EXPECT_EQ(Macros, TArray<FString>({TEXT("Clamp01")}));
	const FProperty* OnDied = Generated->FindPropertyByName(TEXT("OnDied"));
	ASSERT_NE(OnDied, nullptr);
	EXPECT_TRUE(OnDied->HasAnyPropertyFlags(CPF_BlueprintAssignable));
	EXPECT_EQ(Generated->FindPropertyByName(TEXT("OnGone")), nullptr);
	EXPECT_EQ(Saved->DelegateSignatureGraphs.Num(), 1);
}

TEST_F(ManageBlueprintTest, OneUndoRevertsAWholeBatch)
{
	UBlueprint* Hero = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
	ASSERT_NE(Hero, nullptr);
	GEditor->ResetTransaction(INVTEXT("loaded"));
	const TArray<FBPVariableDescription> VariablesBefore = Hero->NewVariables;
	const int32 FunctionsBefore = Hero->FunctionGraphs.Num();
	const int32 EventNodesBefore = Hero->UbergraphPages[0]->Nodes.Num();
	const FProperty* JumpMaxCount = Hero->GeneratedClass->FindPropertyByName(TEXT("JumpMaxCount"));
	ASSERT_NE(JumpMaxCount, nullptr);
	const FString JumpBefore = [&] {
		FString Text;
		JumpMaxCount->ExportTextItem_Direct(Text, JumpMaxCount->ContainerPtrToValuePtr<void>(Hero->GeneratedClass->GetDefaultObject()), nullptr, nullptr, 0);
		return Text;
	}();

	const TSharedPtr<FJsonObject> Data = Batch(TEXT("["
		"{\"action\": \"add_variable\", \"name\": \"Mana\", \"type\": \"float\", \"replication\": \"RepNotify\"},"
		"{\"action\": \"set_variable_property\", \"name\": \"Health\", \"property\": \"category\", \"value\": \"Stats\"},"
		"{\"action\": \"remove_variable\", \"name\": \"bIsSprinting\"},"
		"{\"action\": \"add_function\", \"name\": \"CastSpell\", \"inputs\": [{\"name\": \"Power\", \"type\": \"int\"}]},"
		"{\"action\": \"add_macro\", \"name\": \"Twice\"},"
		"{\"action\": \"add_custom_event\", \"name\": \"OnLevelUp\"},"
		"{\"action\": \"add_event_dispatcher\", \"name\": \"OnManaChanged\"},"
		"{\"action\": \"set_class_default\", \"property\": \"JumpMaxCount\", \"value\": \"3\"},"
		"{\"action\": \"set_parent_class\", \"parent_class_path\": \"/Script/Engine.Pawn\"}]"));
	ASSERT_TRUE(Data->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Serialize(Data));
	ASSERT_EQ(Hero->ParentClass.Get(), APawn::StaticClass());
	ASSERT_NE(Hero->GeneratedClass->FindPropertyByName(TEXT("Mana")), nullptr);
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 1) << "the batch is one undo step";

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Hero->NewVariables, VariablesBefore);
	EXPECT_EQ(Hero->FunctionGraphs.Num(), FunctionsBefore) << "the function and the RepNotify function are gone";
	EXPECT_TRUE(Hero->MacroGraphs.IsEmpty());
	EXPECT_TRUE(Hero->DelegateSignatureGraphs.IsEmpty());
	EXPECT_EQ(Hero->UbergraphPages[0]->Nodes.Num(), EventNodesBefore);
	EXPECT_EQ(Hero->ParentClass.Get(), ACharacter::StaticClass());
	const UClass* Generated = Hero->GeneratedClass.Get();
	EXPECT_EQ(Generated->GetSuperClass(), ACharacter::StaticClass()) << "undo rebuilt the class";
	EXPECT_EQ(Generated->FindPropertyByName(TEXT("Mana")), nullptr);
	EXPECT_NE(Generated->FindPropertyByName(TEXT("bIsSprinting")), nullptr);
	FString JumpAfter;
	JumpMaxCount = Generated->FindPropertyByName(TEXT("JumpMaxCount"));
	JumpMaxCount->ExportTextItem_Direct(JumpAfter, JumpMaxCount->ContainerPtrToValuePtr<void>(Generated->GetDefaultObject()), nullptr, nullptr, 0);
	EXPECT_EQ(JumpAfter, JumpBefore);
}

TEST_F(ManageBlueprintTest, ALargeBatchOfVariablesIsBuiltOnceAndUndoneAndRedoneWhole)
{
	UBlueprint* Hero = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
	ASSERT_NE(Hero, nullptr);
	GEditor->ResetTransaction(INVTEXT("loaded"));
	const TArray<FBPVariableDescription> VariablesBefore = Hero->NewVariables;
	constexpr int32 Count = 300;
	// A first run of add_variable, then operations that read the rebuilt classes (the class default of a variable added
	// just before, a notify function), then a second, longer run; the reply lists the first 100 results.
	constexpr int32 FirstRun = 90;
	TArray<FString> Operations;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (Index == FirstRun)
		{
			Operations.Add(TEXT("{\"action\": \"set_class_default\", \"property\": \"bFlag7\", \"value\": \"true\"}"));
			Operations.Add(TEXT("{\"action\": \"add_variable\", \"name\": \"Shield\", \"type\": \"float\", \"default_value\": \"5\", \"replication\": \"RepNotify\"}"));
			Operations.Add(TEXT("{\"action\": \"add_variable\", \"name\": \"bFlag3\", \"type\": \"bool\"}"));
		}
		Operations.Add(FString::Printf(TEXT("{\"action\": \"add_variable\", \"name\": \"bFlag%d\", \"type\": \"bool\", \"category\": \"Flags\"}"), Index));
	}
	const TSharedPtr<FJsonObject> Data = Batch(TEXT("[") + FString::Join(Operations, TEXT(",")) + TEXT("]"));
	const TArray<TSharedPtr<FJsonValue>>& Results = Data->GetArrayField(TEXT("results"));
	ASSERT_EQ(Results.Num(), 100);
	EXPECT_EQ(Data->GetNumberField(TEXT("results_not_listed")), Count + 3 - 100);
	EXPECT_EQ(Data->GetNumberField(TEXT("operations_count")), Count + 3);
	EXPECT_TRUE(Results[FirstRun]->AsObject()->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Serialize(Results[FirstRun]->AsObject()));
	EXPECT_EQ(Results[FirstRun + 2]->AsObject()->GetStringField(TEXT("error_code")), TEXT("VARIABLE_ALREADY_EXISTS")) << "the run's own names are taken";
	EXPECT_TRUE(Results[99]->AsObject()->GetBoolField(TEXT("success")));
	EXPECT_TRUE(Data->GetObjectField(TEXT("compilation"))->GetBoolField(TEXT("success")));
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 1);

	auto ExpectBatchApplied = [Hero](const char* When) {
		SCOPED_TRACE(When);
		const FBPVariableDescription* Flag = FindVariable(Hero, TEXT("bFlag7"));
		ASSERT_NE(Flag, nullptr);
		EXPECT_EQ(Flag->FriendlyName, TEXT("Flag 7")) << "named for display as the engine names a Boolean";
		EXPECT_EQ(Flag->Category.ToString(), TEXT("Flags"));
		EXPECT_EQ(Flag->PropertyFlags & (CPF_Edit | CPF_BlueprintVisible | CPF_DisableEditOnInstance), CPF_Edit | CPF_BlueprintVisible | CPF_DisableEditOnInstance);
		const UClass* Generated = Hero->GeneratedClass.Get();
		EXPECT_NE(Generated->FindPropertyByName(TEXT("bFlag7")), nullptr);
		EXPECT_NE(Generated->FindPropertyByName(TEXT("bFlag299")), nullptr);
		EXPECT_NE(Generated->FindFunctionByName(TEXT("OnRep_Shield")), nullptr);
	};
	ExpectBatchApplied("after the batch");
	const FBoolProperty* Flag7 = CastField<FBoolProperty>(Hero->GeneratedClass->FindPropertyByName(TEXT("bFlag7")));
	ASSERT_NE(Flag7, nullptr);
	EXPECT_TRUE(Flag7->GetPropertyValue_InContainer(Hero->GeneratedClass->GetDefaultObject())) << "the class default set after the run";

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Hero->NewVariables, VariablesBefore);
	EXPECT_EQ(Hero->GeneratedClass->FindPropertyByName(TEXT("bFlag0")), nullptr);
	EXPECT_EQ(Hero->GeneratedClass->FindPropertyByName(TEXT("Shield")), nullptr);
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Hero->NewVariables.Num(), VariablesBefore.Num() + Count + 1);
	ExpectBatchApplied("after undo and redo");

	const UBlueprint* Saved = ReloadHero();
	ASSERT_NE(Saved, nullptr);
	const FBPVariableDescription* SavedFlag = FindVariable(Saved, TEXT("bFlag299"));
	ASSERT_NE(SavedFlag, nullptr);
	EXPECT_EQ(SavedFlag->FriendlyName, TEXT("Flag 299"));
}

TEST_F(ManageBlueprintTest, NewFunctionsRebuildTheClassesOnceABatchWhateverTheirCount)
{
	UBlueprint* Hero = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
	ASSERT_NE(Hero, nullptr);
	GEditor->ResetTransaction(INVTEXT("loaded"));
	const int32 FunctionGraphsBefore = Hero->FunctionGraphs.Num();
	int32 Rebuilds = 0;
	int32 Compiles = 0;
	Hero->OnChanged().AddLambda([&Rebuilds](UBlueprint*) { ++Rebuilds; });
	Hero->OnCompiled().AddLambda([&Compiles](UBlueprint*) { ++Compiles; });

	// One new member, then an operation of another action, as the batch below ends.
	Batch(TEXT("[{\"action\": \"add_function\", \"name\": \"Lone\"}, {\"action\": \"add_function_param\", \"function\": \"Lone\", \"param_name\": \"Amount\", \"type\": \"int\"}]"));
	const int32 RebuildsOfOne = Rebuilds;
	EXPECT_EQ(Compiles, 1);

	// Functions and variables mixed, a clash inside the run, then operations that read what the run added.
	constexpr int32 Count = 60;
	TArray<FString> Operations;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Operations.Add(FString::Printf(TEXT("{\"action\": \"add_function\", \"name\": \"Step%d\"}"), Index));
		Operations.Add(FString::Printf(TEXT("{\"action\": \"add_variable\", \"name\": \"Count%d\", \"type\": \"int\"}"), Index));
	}
	Operations.Add(TEXT("{\"action\": \"add_function\", \"name\": \"step7\"}"));
	Operations.Add(TEXT("{\"action\": \"add_function\", \"name\": \"Count7\"}"));
	Operations.Add(TEXT("{\"action\": \"add_function_param\", \"function\": \"Step59\", \"param_name\": \"Amount\", \"type\": \"int\"}"));
	Operations.Add(TEXT("{\"action\": \"set_class_default\", \"property\": \"Count59\", \"value\": \"4\"}"));
	Rebuilds = 0;
	Compiles = 0;
	const TSharedPtr<FJsonObject> Data = Batch(TEXT("[") + FString::Join(Operations, TEXT(",")) + TEXT("]"));
	EXPECT_EQ(Rebuilds, RebuildsOfOne) << "the classes are rebuilt as often for 120 new members as for one";
	EXPECT_EQ(Compiles, 1);
	EXPECT_EQ(Data->GetNumberField(TEXT("results_not_listed")), 2 * Count + 4 - 100);
	const TArray<TSharedPtr<FJsonValue>>& Results = Data->GetArrayField(TEXT("results"));
	ASSERT_EQ(Results.Num(), 100);
	EXPECT_TRUE(Results[98]->AsObject()->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Serialize(Results[98]->AsObject()));
	EXPECT_TRUE(Data->GetObjectField(TEXT("compilation"))->GetBoolField(TEXT("success")));

	// The operations past the listed results, read back from the Blueprint.
	EXPECT_EQ(Hero->FunctionGraphs.Num(), FunctionGraphsBefore + 1 + Count) << "neither step7 nor Count7 became a function";
	const UClass* Generated = Hero->GeneratedClass.Get();
	const UFunction* Step59 = Generated->FindFunctionByName(TEXT("Step59"));
	ASSERT_NE(Step59, nullptr);
	EXPECT_NE(Step59->FindPropertyByName(TEXT("Amount")), nullptr) << "the parameter added after the run is compiled";
	EXPECT_NE(Generated->FindFunctionByName(TEXT("Step0")), nullptr);
	const FIntProperty* Count59 = CastField<FIntProperty>(Generated->FindPropertyByName(TEXT("Count59")));
	ASSERT_NE(Count59, nullptr);
	EXPECT_EQ(*Count59->ContainerPtrToValuePtr<int32>(Generated->GetDefaultObject()), 4) << "the class default of a variable the run added";

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Hero->FunctionGraphs.Num(), FunctionGraphsBefore + 1);
	EXPECT_EQ(FBlueprintEditorUtils::FindNewVariableIndex(Hero, TEXT("Count0")), INDEX_NONE);
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Hero->FunctionGraphs.Num(), FunctionGraphsBefore + 1 + Count);

	// A run of one action checks names against what it added itself.
	const TSharedPtr<FJsonObject> Twins = Batch(TEXT("[{\"action\": \"add_variable\", \"name\": \"Twin\", \"type\": \"int\"}, {\"action\": \"add_variable\", \"name\": \"TWIN\", \"type\": \"int\"},")
		TEXT(" {\"action\": \"add_function\", \"name\": \"Pair\"}, {\"action\": \"add_function\", \"name\": \"pair\"}]"));
	const TArray<TSharedPtr<FJsonValue>>& TwinResults = Twins->GetArrayField(TEXT("results"));
	ASSERT_EQ(TwinResults.Num(), 4);
	EXPECT_EQ(TwinResults[1]->AsObject()->GetStringField(TEXT("error_code")), TEXT("VARIABLE_ALREADY_EXISTS"));
	EXPECT_EQ(TwinResults[3]->AsObject()->GetStringField(TEXT("error_code")), TEXT("FUNCTION_ALREADY_EXISTS"));

	const UBlueprint* Saved = ReloadHero();
	ASSERT_NE(Saved, nullptr);
	EXPECT_EQ(Saved->FunctionGraphs.Num(), FunctionGraphsBefore + 2 + Count);
	EXPECT_NE(Saved->GeneratedClass->FindFunctionByName(TEXT("Step30")), nullptr);
}

TEST_F(ManageBlueprintTest, NewMacrosAndDispatchersRebuildTheClassesOnceABatchWhateverTheirCount)
{
	UBlueprint* Hero = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
	ASSERT_NE(Hero, nullptr);
	GEditor->ResetTransaction(INVTEXT("loaded"));
	int32 Rebuilds = 0;
	int32 Compiles = 0;
	Hero->OnChanged().AddLambda([&Rebuilds](UBlueprint*) { ++Rebuilds; });
	Hero->OnCompiled().AddLambda([&Compiles](UBlueprint*) { ++Compiles; });

	One(TEXT("{\"action\": \"add_macro\", \"name\": \"LoneMacro\"}"));
	const int32 RebuildsOfOne = Rebuilds;
	EXPECT_EQ(Compiles, 1);

	// Macros and dispatchers mixed, a clash inside the run, then an operation that reads what the run added.
	constexpr int32 Count = 40;
	TArray<FString> Operations;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Operations.Add(FString::Printf(TEXT("{\"action\": \"add_macro\", \"name\": \"Blend%d\"}"), Index));
		Operations.Add(FString::Printf(TEXT("{\"action\": \"add_event_dispatcher\", \"name\": \"OnStep%d\", \"params\": [{\"name\": \"Amount\", \"type\": \"int\"}]}"), Index));
	}
	Operations.Add(TEXT("{\"action\": \"add_event_dispatcher\", \"name\": \"Blend7\"}"));
	Rebuilds = 0;
	Compiles = 0;
	const TSharedPtr<FJsonObject> Data = Batch(TEXT("[") + FString::Join(Operations, TEXT(",")) + TEXT("]"));
	EXPECT_EQ(Rebuilds, RebuildsOfOne) << "the classes are rebuilt as often for 80 new members as for one";
	EXPECT_EQ(Compiles, 1);
	const TArray<TSharedPtr<FJsonValue>>& Results = Data->GetArrayField(TEXT("results"));
	ASSERT_EQ(Results.Num(), 2 * Count + 1);
	EXPECT_EQ(Results.Last()->AsObject()->GetStringField(TEXT("error_code")), TEXT("DISPATCHER_ALREADY_EXISTS")) << "a macro of the run holds the name";
	EXPECT_TRUE(Data->GetObjectField(TEXT("compilation"))->GetBoolField(TEXT("success")));

	// Each dispatcher is a compiled property bound to its signature, with its parameter.
	const FMulticastDelegateProperty* OnStep39 = CastField<FMulticastDelegateProperty>(Hero->GeneratedClass->FindPropertyByName(TEXT("OnStep39")));
	ASSERT_NE(OnStep39, nullptr);
	ASSERT_NE(OnStep39->SignatureFunction, nullptr);
	EXPECT_NE(OnStep39->SignatureFunction->FindPropertyByName(TEXT("Amount")), nullptr);

	UBlueprint* Saved = ReloadHero();
	ASSERT_NE(Saved, nullptr);
	EXPECT_NE(FindVariable(Saved, TEXT("OnStep0")), nullptr);
	EXPECT_NE(FBlueprintEditorUtils::GetDelegateSignatureGraphByName(Saved, TEXT("OnStep0")), nullptr);
	EXPECT_NE(Saved->MacroGraphs.FindByPredicate([](const TObjectPtr<UEdGraph>& Graph) { return Graph && Graph->GetName() == TEXT("Blend39"); }), nullptr);
	EXPECT_EQ(FindVariable(Saved, TEXT("Blend7")), nullptr);
}

TEST_F(ManageBlueprintTest, ANewFunctionRenamesAChildsVariableOfItsName)
{
	const TSharedPtr<FJsonObject> Envelope = Call(TEXT("{\"blueprint\": \"/Game/Blueprints/BP_HeroScout\", \"operations\": [{\"action\": \"add_variable\", \"name\": \"Stride\", \"type\": \"float\"}]}"));
	ASSERT_TRUE(Envelope->GetBoolField(TEXT("success")));
	const UBlueprint* Scout = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_HeroScout.BP_HeroScout"));
	ASSERT_NE(Scout, nullptr);
	ASSERT_NE(FindVariable(Scout, TEXT("Stride")), nullptr);

	const TSharedPtr<FJsonObject> Result = One(TEXT("{\"action\": \"add_function\", \"name\": \"Stride\"}"));
	EXPECT_TRUE(Result->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Serialize(Result));
	EXPECT_EQ(FindVariable(Scout, TEXT("Stride")), nullptr) << "the child's variable would hide the parent's new function";
	const FBPVariableDescription* Renamed = FindVariable(Scout, TEXT("Stride_1"));
	ASSERT_NE(Renamed, nullptr);
	EXPECT_EQ(Renamed->VarName.ToString(), TEXT("Stride_1"));
}

TEST_F(ManageBlueprintTest, ABatchLongerThanOneCallRunsIsRefusedWhole)
{
	const FDateTime Before = HeroFileTime();
	TArray<FString> Operations;
	Operations.Init(TEXT("{\"action\": \"remove_variable\", \"name\": \"Health\"}"), 2001);
	const TSharedPtr<FJsonObject> Envelope = Call(FString::Printf(TEXT("{\"blueprint\": \"%s\", \"operations\": [%s]}"), HeroPath, *FString::Join(Operations, TEXT(","))));
	EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
	const TSharedPtr<FJsonObject> Error = Envelope->GetObjectField(TEXT("error"));
	EXPECT_EQ(Error->GetStringField(TEXT("error_code")), TEXT("TOO_MANY_OPERATIONS"));
	EXPECT_EQ(Error->GetStringField(TEXT("message")), TEXT("'operations' holds 2001 entries; one call runs at most 2000"));
	EXPECT_EQ(HeroFileTime(), Before);
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 0);
	EXPECT_NE(FindVariable(LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Hero.BP_Hero")), TEXT("Health")), nullptr);
}

TEST_F(ManageBlueprintTest, AParentsCompileKeepsTheValuesItsChildSetItself)
{
	const TCHAR* const ScoutPath = TEXT("/Game/Blueprints/BP_HeroScout");
	MadePackages.Add(ScoutPath);
	auto OnScout = [this, ScoutPath](const char* Tool, const TCHAR* Operations) {
		const TSharedRef<FJsonObject> Reply = Data(Tool, FString::Printf(TEXT("{\"blueprint\": \"%s\", \"operations\": %s}"), ScoutPath, Operations));
		EXPECT_TRUE(Reply->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*ToText(Reply));
		return Reply;
	};
	auto ScoutValues = [&OnScout] {
		const TSharedRef<FJsonObject> Health = OnScout("manage_blueprint", TEXT("[{\"action\": \"get_class_default\", \"property\": \"Health\"}]"));
		const TSharedRef<FJsonObject> Mesh = OnScout("manage_components",
			TEXT("[{\"action\": \"get_component_property\", \"name\": \"CharacterMesh0\", \"property\": \"RelativeLocation\"}]"));
		return Health->GetArrayField(TEXT("results"))[0]->AsObject()->GetStringField(TEXT("value")) + TEXT(" ")
			+ Mesh->GetArrayField(TEXT("results"))[0]->AsObject()->GetStringField(TEXT("value"));
	};
	const FString Changed = TEXT("55.000000 (X=0.000000,Y=0.000000,Z=-80.000000)");
	OnScout("manage_blueprint", TEXT("[{\"action\": \"set_class_default\", \"property\": \"Health\", \"value\": \"55\"}]"));
	OnScout("manage_components",
		TEXT("[{\"action\": \"set_component_property\", \"name\": \"CharacterMesh0\", \"property\": \"RelativeLocation\", \"value\": \"(X=0,Y=0,Z=-80)\"}]"));
	ASSERT_EQ(ScoutValues(), Changed);

	// The parent changes and compiles; then the child is changed and saved again.
	ASSERT_TRUE(Batch(TEXT("[{\"action\": \"add_variable\", \"name\": \"Stamina\", \"type\": \"float\"}]"))->GetBoolField(TEXT("success")));
	EXPECT_EQ(ScoutValues(), Changed) << "the parent's compile kept the child's values";
	OnScout("manage_blueprint", TEXT("[{\"action\": \"add_variable\", \"name\": \"ScoutRange\", \"type\": \"float\"}]"));

	UnloadTestPackage(ScoutPath);
	const UBlueprint* Scout = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_HeroScout.BP_HeroScout"));
	ASSERT_NE(Scout, nullptr);
	EXPECT_NE(Scout->GeneratedClass->FindPropertyByName(TEXT("Stamina")), nullptr) << "the child follows the parent's new layout";
	EXPECT_EQ(ScoutValues(), Changed) << "the child's save wrote its own values";
}

namespace
{
	/** A Blueprint interface with a function that gives a value back and one that is implemented as an event. */
	UBlueprint* MakeDamageableInterface()
	{
		UPackage* Package = CreatePackage(TEXT("/Game/BPI_Damageable"));
		UBlueprint* Interface = FKismetEditorUtilities::CreateBlueprint(UInterface::StaticClass(), Package, TEXT("BPI_Damageable"), BPTYPE_Interface,
			UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
		const struct
		{
			const TCHAR* Name;
			const TCHAR* Param;
			bool bOutput;
		} Functions[] = {{TEXT("GetArmor"), TEXT("Armor"), true}, {TEXT("TakeHit"), TEXT("Amount"), false}};
		for (const auto& Function : Functions)
		{
			UEdGraph* Graph = FBlueprintEditorUtils::CreateNewGraph(Interface, Function.Name, UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
			FBlueprintEditorUtils::AddFunctionGraph<UClass>(Interface, Graph, true, nullptr);
			UK2Node_EditablePinBase* Node = Function.bOutput ? static_cast<UK2Node_EditablePinBase*>(FindOrAddTestFunctionResult(Graph))
															 : static_cast<UK2Node_EditablePinBase*>(FindTestNode<UK2Node_FunctionEntry>(Graph));
			Node->CreateUserDefinedPin(Function.Param, MakeTestPinType(UEdGraphSchema_K2::PC_Int), Function.bOutput ? EGPD_Input : EGPD_Output);
		}
		FKismetEditorUtilities::CompileBlueprint(Interface);
		return SaveTestAsset(Interface) ? Interface : nullptr;
	}
}

TEST_F(ManageBlueprintTest, InterfacesParentClassAndClassDefaultsSurviveSaveAndReload)
{
	ASSERT_NE(MakeDamageableInterface(), nullptr);
	UClass* GameModeBase = FindObject<UClass>(nullptr, TEXT("/Script/Engine.GameModeBase"));
	ASSERT_NE(GameModeBase, nullptr);
	UBlueprint* Mode = MakeTestBlueprint(TEXT("/Game/BP_Mode"), GameModeBase);
	FKismetEditorUtilities::CompileBlueprint(Mode);
	ASSERT_TRUE(SaveTestAsset(Mode));

	const struct
	{
		const char* Reason;
		const TCHAR* Blueprint;
		const TCHAR* Operation;
		const TCHAR* Expected;
	} Cases[] = {
		{"an interface by its package path", HeroPath, TEXT("{\"action\": \"add_interface\", \"interface_path\": \"/Game/BPI_Damageable\"}"),
			TEXT("{\"action\":\"add_interface\",\"success\":true,\"interface\":\"/Game/BPI_Damageable\"}")},
		{"the same interface again, named by \"interface\" over \"interface_path\"", HeroPath,
			TEXT("{\"action\": \"add_interface\", \"interface\": \"/Game/BPI_Damageable.BPI_Damageable_C\", \"interface_path\": \"/Game/Nothing\"}"),
			TEXT("{\"action\":\"add_interface\",\"success\":false,\"error_code\":\"INTERFACE_FAILED\",\"error\":\"Failed to implement interface "
				 "'/Game/BPI_Damageable.BPI_Damageable_C' (class found but implementation failed \u2014 may already be implemented)\"}")},
		{"a class that is no interface", HeroPath, TEXT("{\"action\": \"add_interface\", \"interface\": \"/Script/Engine.Pawn\"}"),
			TEXT("{\"action\":\"add_interface\",\"success\":false,\"error_code\":\"INTERFACE_FAILED\",\"error\":\"Failed to implement interface "
				 "'/Script/Engine.Pawn' (class found but implementation failed \u2014 may already be implemented)\"}")},
		{"an interface that is nowhere", HeroPath, TEXT("{\"action\": \"add_interface\", \"interface_path\": \"/Game/BPI_Nothing\"}"),
			TEXT("{\"action\":\"add_interface\",\"success\":false,\"error_code\":\"INTERFACE_NOT_FOUND\",\"error\":\"Interface class not found: /Game/BPI_Nothing\","
				 "\"suggestions\":[\"Use full class path like '/Script/Engine.UInterface' or Blueprint path like '/Game/BPI_Damageable'\"]}")},
		{"removing an interface nothing resolves is refused", HeroPath, TEXT("{\"action\": \"remove_interface\", \"interface\": \"BPI_Nothing_C\"}"),
			TEXT("{\"action\":\"remove_interface\",\"success\":false,\"error_code\":\"INTERFACE_NOT_FOUND\",\"error\":\"Interface class not found: BPI_Nothing_C\",")
				TEXT("\"suggestions\":[\"Interfaces this Blueprint implements itself: /Game/BPI_Damageable.BPI_Damageable_C\"]}")},
		{"removing an interface the Blueprint does not implement is refused", TEXT("/Game/BP_Mode"),
			TEXT("{\"action\": \"remove_interface\", \"interface\": \"/Game/BPI_Damageable\"}"),
			TEXT("{\"action\":\"remove_interface\",\"success\":false,\"error_code\":\"INTERFACE_NOT_FOUND\",\"error\":\"BP_Mode does not implement the interface ")
				TEXT("/Game/BPI_Damageable.BPI_Damageable_C itself\",\"suggestions\":[\"Interfaces this Blueprint implements itself: none\"]}")},
		{"an interface field is needed", HeroPath, TEXT("{\"action\": \"remove_interface\"}"),
			TEXT("{\"action\":\"remove_interface\",\"success\":false,\"error_code\":\"MISSING_FIELD\",\"error\":\"'interface_path' field is required for remove_interface\"}")},
		{"a parent that is nowhere", HeroPath, TEXT("{\"action\": \"set_parent_class\", \"parent_class_path\": \"/Script/Engine.Nope\"}"),
			TEXT("{\"action\":\"set_parent_class\",\"success\":false,\"error_code\":\"CLASS_NOT_FOUND\",\"error\":\"Parent class not found: /Script/Engine.Nope\","
				 "\"suggestions\":[\"Use full path like '/Script/Engine.Character' or '/Script/Engine.Pawn'\"]}")},
		{"a Blueprint cannot derive from itself", HeroPath, TEXT("{\"action\": \"set_parent_class\", \"parent_class_path\": \"/Game/Blueprints/BP_Hero.BP_Hero_C\"}"),
			TEXT("{\"action\":\"set_parent_class\",\"success\":false,\"error_code\":\"INVALID_PARENT_CLASS\",\"error\":\"Cannot make '/Game/Blueprints/BP_Hero.BP_Hero_C' "
				 "the parent class: a Blueprint cannot derive from itself\"}")},
		{"nor from an interface", HeroPath, TEXT("{\"action\": \"set_parent_class\", \"parent_class_path\": \"/Game/BPI_Damageable.BPI_Damageable_C\"}"),
			TEXT("{\"action\":\"set_parent_class\",\"success\":false,\"error_code\":\"INVALID_PARENT_CLASS\",\"error\":\"Cannot make '/Game/BPI_Damageable.BPI_Damageable_C' "
				 "the parent class: an interface cannot be a parent class\"}")},
		{"an actor Blueprint stays an actor", HeroPath, TEXT("{\"action\": \"set_parent_class\", \"parent_class_path\": \"/Script/CoreUObject.Object\"}"),
			TEXT("{\"action\":\"set_parent_class\",\"success\":false,\"error_code\":\"INVALID_PARENT_CLASS\",\"error\":\"Cannot make '/Script/CoreUObject.Object' "
				 "the parent class: an actor Blueprint needs an Actor class\"}")},
		{"a class default by a short class name", TEXT("/Game/BP_Mode"), TEXT("{\"action\": \"set_class_default\", \"property\": \"defaultpawnclass\", \"value\": \"Pawn\"}"),
			TEXT("{\"action\":\"set_class_default\",\"success\":true,\"property\":\"defaultpawnclass\",\"value\":\"Pawn\"}")},
		{"a class default by a Blueprint", TEXT("/Game/BP_Mode"),
			TEXT("{\"action\": \"set_class_default\", \"property\": \"DefaultPawnClass\", \"value\": \"/Game/Blueprints/BP_Hero\"}"),
			TEXT("{\"action\":\"set_class_default\",\"success\":true,\"property\":\"DefaultPawnClass\",\"value\":\"/Game/Blueprints/BP_Hero\"}")},
		{"a class outside the meta class", TEXT("/Game/BP_Mode"), TEXT("{\"action\": \"set_class_default\", \"property\": \"PlayerControllerClass\", \"value\": \"Pawn\"}"),
			TEXT("{\"action\":\"set_class_default\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"set_class_default 'PlayerControllerClass': 'Pawn' is not a PlayerController\"}")},
		{"a class that is nowhere", TEXT("/Game/BP_Mode"), TEXT("{\"action\": \"set_class_default\", \"property\": \"HUDClass\", \"value\": \"NoSuchHUD\"}"),
			TEXT("{\"action\":\"set_class_default\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"set_class_default 'HUDClass': could not resolve class 'NoSuchHUD'\"}")},
		{"a number that does not parse", HeroPath, TEXT("{\"action\": \"set_class_default\", \"property\": \"JumpMaxCount\", \"value\": \"abc\"}"),
			TEXT("{\"action\":\"set_class_default\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"set_class_default 'JumpMaxCount': could not parse value 'abc'\"}")},
		{"a property that is not there", HeroPath, TEXT("{\"action\": \"set_class_default\", \"property\": \"Nope\", \"value\": \"1\"}"),
			TEXT("{\"action\":\"set_class_default\",\"success\":false,\"error_code\":\"PROPERTY_NOT_FOUND\",\"error\":\"Class-default property 'Nope' not found on 'BP_Hero_C'\","
				 "\"suggestions\":[\"Use the C++ property name (e.g. DefaultPawnClass, PlayerControllerClass, HUDClass). inspect_class lists available properties.\"]}")},
		{"a property the class defaults do not edit", HeroPath, TEXT("{\"action\": \"set_class_default\", \"property\": \"RootComponent\", \"value\": \"None\"}"),
			TEXT("{\"action\":\"set_class_default\",\"success\":false,\"error_code\":\"PROPERTY_NOT_EDITABLE\",\"error\":\"Class-default property 'RootComponent' of "
				 "'BP_Hero_C' is not editable\",\"suggestions\":[\"Only properties that inspect_class flags EditAnywhere can be set as class defaults.\"]}")},
		{"a component the class defaults only show", HeroPath, TEXT("{\"action\": \"set_class_default\", \"property\": \"mesh\", \"value\": \"None\"}"),
			TEXT("{\"action\":\"set_class_default\",\"success\":false,\"error_code\":\"PROPERTY_NOT_EDITABLE\",\"error\":\"Class-default property 'Mesh' of "
				 "'BP_Hero_C' is not editable\",\"suggestions\":[\"Only properties that inspect_class flags EditAnywhere can be set as class defaults.\"]}")},
		{"a value that parses", HeroPath, TEXT("{\"action\": \"set_class_default\", \"property\": \"Health\", \"value\": \"75\"}"),
			TEXT("{\"action\":\"set_class_default\",\"success\":true,\"property\":\"Health\",\"value\":\"75\"}")},
		{"a new parent", HeroPath, TEXT("{\"action\": \"set_parent_class\", \"parent_class_path\": \"/Script/Engine.Pawn\"}"),
			TEXT("{\"action\":\"set_parent_class\",\"success\":true,\"parent_class\":\"/Script/Engine.Pawn\"}")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const TSharedPtr<FJsonObject> Envelope = Call(FString::Printf(TEXT("{\"blueprint\": \"%s\", \"operations\": [%s]}"), Case.Blueprint, Case.Operation));
		const TSharedPtr<FJsonObject>* Data = nullptr;
		ASSERT_TRUE(Envelope->TryGetObjectField(TEXT("data"), Data)) << TCHAR_TO_UTF8(*Serialize(Envelope));
		EXPECT_EQ(Serialize((*Data)->GetArrayField(TEXT("results"))[0]->AsObject()), Case.Expected);
	}

	const UBlueprint* Hero = ReloadHero();
	ASSERT_NE(Hero, nullptr);
	EXPECT_EQ(Hero->ParentClass.Get(), APawn::StaticClass());
	ASSERT_EQ(Hero->ImplementedInterfaces.Num(), 1);
	ASSERT_EQ(Hero->ImplementedInterfaces[0].Graphs.Num(), 1) << "only the function with an output gets a graph";
	EXPECT_EQ(Hero->ImplementedInterfaces[0].Graphs[0]->GetName(), TEXT("GetArmor"));
	EXPECT_TRUE(Hero->GeneratedClass->ImplementsInterface(Hero->ImplementedInterfaces[0].Interface.Get()));

	const TSharedPtr<FJsonObject> Listed = One(TEXT("{\"action\": \"get_class_default\"}"));
	TMap<FString, FString> Modified;
	for (const TSharedPtr<FJsonValue>& Entry : Listed->GetArrayField(TEXT("modified_defaults")))
	{
		Modified.Add(Entry->AsObject()->GetStringField(TEXT("property")), Entry->AsObject()->GetStringField(TEXT("value")));
	}
	EXPECT_EQ(Modified.FindRef(TEXT("Health")), TEXT("75.000000"));
	EXPECT_FALSE(Modified.Contains(TEXT("JumpMaxCount"))) << "Pawn has no such property any more";
	EXPECT_GT(Listed->GetNumberField(TEXT("editable_property_count")), Modified.Num());

	const TSharedPtr<FJsonObject> Removed = One(TEXT("{\"action\": \"remove_interface\", \"interface\": \"BPI_Damageable_C\"}"));
	EXPECT_TRUE(Removed->GetBoolField(TEXT("success")));
	EXPECT_TRUE(ReloadHero()->ImplementedInterfaces.IsEmpty());

	UnloadTestPackage(TEXT("/Game/BP_Mode"));
	const UBlueprint* SavedMode = LoadObject<UBlueprint>(nullptr, TEXT("/Game/BP_Mode.BP_Mode"));
	ASSERT_NE(SavedMode, nullptr);
	const FProperty* PawnClass = SavedMode->GeneratedClass->FindPropertyByName(TEXT("DefaultPawnClass"));
	FString PawnValue;
	PawnClass->ExportTextItem_Direct(PawnValue, PawnClass->ContainerPtrToValuePtr<void>(SavedMode->GeneratedClass->GetDefaultObject()), nullptr, nullptr, 0);
	EXPECT_TRUE(PawnValue.Contains(TEXT("BP_Hero_C"))) << TCHAR_TO_UTF8(*PawnValue);
}

TEST_F(ManageBlueprintTest, TheAgentsInProcessCallGivesTheSameBatchAfterItsValidator)
{
	TSharedPtr<FJsonObject> Args;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(TEXT(
		"{\"blueprint\": \"/Game/Blueprints/BP_Hero\", \"operations\": [{\"action\": \"add_variable\", \"name\": \"Shield\", \"type\": \"int\"},"
		" {\"action\": \"remove_function\", \"name\": \"Nope\"}]}"))), Args));
	ASSERT_TRUE(FOrlixAIValidation::ValidateManageBlueprint(Args).bValid);
	// A reply whose batch failed in part comes back marked as a failed call, the batch reply inside.
	const FString Reply = FOrlixAIModule::Get().ExecuteHandlerDirect(&FOrlixAIModule::HandleManageBlueprint, Args);
	ASSERT_TRUE(Reply.StartsWith(TEXT("<tool_use_error>")) && Reply.EndsWith(TEXT("</tool_use_error>"))) << TCHAR_TO_UTF8(*Reply);
	TSharedPtr<FJsonObject> Envelope;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Reply.Mid(16, Reply.Len() - 33)), Envelope));
	EXPECT_EQ(Serialize(Envelope),
		TEXT("{\"success\":true,\"data\":{\"success\":false,\"blueprint\":\"/Game/Blueprints/BP_Hero\",\"operations_count\":2,\"results\":["
			 "{\"action\":\"add_variable\",\"success\":true,\"variable\":\"Shield\"},"
			 "{\"action\":\"remove_function\",\"success\":false,\"error_code\":\"FUNCTION_NOT_FOUND\",\"error\":\"Function graph not found: Nope\"}],"
			 "\"compilation\":{\"success\":true,\"errors\":[],\"warnings\":[]}}}"));
	EXPECT_NE(FBlueprintEditorUtils::FindNewVariableIndex(ReloadHero(), TEXT("Shield")), INDEX_NONE);
}
