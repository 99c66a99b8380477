// Builds manage_blueprint and manage_components requests from arbitrary bytes and a dictionary of actions, fields and
// values, and runs them in process on a copy of the sample project's BP_Hero or its child BP_HeroScout (whose
// camera boom is an override of BP_Hero's). Every reply must be a valid envelope, and the Blueprints must still load
// from the files the batches saved. Nothing may crash, hang or read out of bounds.
#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "FuzzToolRequests.h"
#include "UObject/Package.h"

namespace
{
	// The lower-case names are mixed with one upper-case spelling and an empty text, so requests
	// also carry actions that match a known name only without regard to case, or not at all.
	const TCHAR* const FuzzActions[] = {TEXT("add_variable"), TEXT("remove_variable"), TEXT("set_variable_property"), TEXT("add_function"),
		TEXT("remove_function"), TEXT("add_macro"), TEXT("remove_macro"), TEXT("add_custom_event"), TEXT("add_function_param"),
		TEXT("remove_function_param"), TEXT("add_event_dispatcher"), TEXT("remove_event_dispatcher"), TEXT("add_interface"), TEXT("remove_interface"),
		TEXT("set_parent_class"), TEXT("set_class_default"), TEXT("get_class_default"), TEXT("ADD_VARIABLE"), TEXT("")};
	const TCHAR* const FuzzComponentActions[] = {TEXT("add_component"), TEXT("remove_component"), TEXT("set_component_property"),
		TEXT("reparent_component"), TEXT("set_collision"), TEXT("set_material"), TEXT("set_post_process_material"), TEXT("get_component_property"),
		TEXT("get_animation"), TEXT("set_animation"), TEXT("Add_Component"), TEXT("")};
	const TCHAR* const FuzzFields[] = {TEXT("name"), TEXT("type"), TEXT("default_value"), TEXT("category"), TEXT("replication"), TEXT("rep_notify_func"),
		TEXT("expose_on_spawn"), TEXT("property"), TEXT("value"), TEXT("inputs"), TEXT("outputs"), TEXT("params"), TEXT("pure"), TEXT("const"),
		TEXT("access"), TEXT("graph"), TEXT("reliable"), TEXT("with_validation"), TEXT("function"), TEXT("param_name"), TEXT("direction"),
		TEXT("interface"), TEXT("interface_path"), TEXT("parent_class_path"), TEXT("class"), TEXT("parent"), TEXT("new_parent")};
	// One list serves as names, types, paths and values alike, so a type can land where a name
	// belongs. Some entries are malformed: "array<" and "(X=1,Y=2" are never closed, one path
	// climbs with "..", and 1e309 is beyond the largest double, about 1.8e308.
	const TCHAR* const FuzzTexts[] = {TEXT("Health"), TEXT("bIsSprinting"), TEXT("Ammo"), TEXT("EventGraph"), TEXT("UserConstructionScript"),
		TEXT("int"), TEXT("float"), TEXT("array<int>"), TEXT("map<string, int>"), TEXT("object:Actor"), TEXT("struct:Vector"), TEXT("array<"),
		TEXT("RepNotify"), TEXT("Replicated"), TEXT("COND_OwnerOnly"), TEXT("container_type"), TEXT("replication"), TEXT("instance_editable"),
		TEXT("Array"), TEXT("set"), TEXT("true"), TEXT("1"), TEXT("Private"), TEXT("Server"), TEXT("output"), TEXT("JumpMaxCount"),
		TEXT("/Script/Engine.Pawn"), TEXT("/Script/Engine.Actor"), TEXT("/Script/CoreUObject.Object"), TEXT("/Game/Blueprints/BP_Hero.BP_Hero_C"),
		TEXT("/Game/Blueprints/BP_Door"), TEXT("/Game/../Blueprints/BP_Hero"), TEXT("Bad.Name"), TEXT("NaN"), TEXT("1e309"), TEXT("(X=1,Y=2"),
		TEXT("\"quoted\""), TEXT("CameraBoom"), TEXT("FollowCamera"), TEXT("Lantern"), TEXT("CharacterMesh0"), TEXT("Mesh"), TEXT("CapsuleComponent"),
		TEXT("StaticMeshComponent"), TEXT("SceneComponent"), TEXT("LightComponent"), TEXT("/Script/Engine.PointLightComponent"), TEXT("TargetArmLength"),
		TEXT("RelativeLocation"), TEXT("ComponentTags"), TEXT("ComponentTags[1]"), TEXT("OverrideMaterials[0]"), TEXT("(X=1,Y=2,Z=3)"), TEXT("(A,B)"),
		TEXT("")};
	/** The Blueprints the requests edit, parents first: reloading a child needs its parent's new class. */
	const TCHAR* const FuzzBlueprints[][2] = {{TEXT("/Game/Blueprints/BP_Hero"), TEXT("/Game/Blueprints/BP_Hero.BP_Hero")},
		{TEXT("/Game/Blueprints/BP_HeroScout"), TEXT("/Game/Blueprints/BP_HeroScout.BP_HeroScout")}};
	// Reloading runs after inputs 16, 32, 48 and so on. A failed reload may therefore stem from
	// any of the last sixteen inputs, not just the one being run.
	constexpr int32 InputsPerReloadCheck = 16;

	/** The byte reader with texts: a dictionary text, or a short run of the input's own bytes. */
	struct FFuzzInput : FFuzzByteReader
	{
		// The first byte decides the source: 5 % 4 is 1 and picks from the dictionary, 8 % 4 is 0
		// and takes raw bytes. About three texts in four are therefore dictionary words.
		FString Text()
		{
			if (Byte() % 4 != 0)
			{
				return Pick(FuzzTexts);
			}
			// Raw texts have 0 to 23 characters, so an empty one can come from here too.
			const int32 Length = Byte() % 24;
			FString Raw;
			for (int32 Index = 0; Index < Length; ++Index)
			{
				// Each byte becomes one character by itself, with no UTF-8 decoding.
				Raw.AppendChar(static_cast<TCHAR>(Byte()));
			}
			return Raw;
		}
	};

	// Four of the seven choices fall to the default and give a text. Arrays are the only recursive
	// case, and Depth bounds them: at depth 4 an array comes out empty, which ends the recursion
	// whatever the bytes say.
	TSharedPtr<FJsonValue> MakeValue(FFuzzInput& Input, int32 Depth)
	{
		switch (Input.Byte() % 7)
		{
		case 0:
			return MakeShared<FJsonValueBoolean>(Input.Byte() % 2 == 0);
		case 1:
			// The signed cast gives both signs: byte 200 becomes -56 and so -5.6e31. Apart from
			// zero, such numbers fit a float but no 64-bit integer, which tries the handlers'
			// conversions to integers.
			return MakeShared<FJsonValueNumber>(static_cast<double>(static_cast<int8>(Input.Byte())) * 1e30);
		case 2:
		{
			TArray<TSharedPtr<FJsonValue>> Items;
			for (int32 Count = Input.Byte() % 4; Count > 0 && Depth < 4; --Count)
			{
				// Half of the items are objects with a name and a type, the shape of a parameter
				// list. Random nesting alone would never make an object, since no other case
				// builds one.
				if (Input.Byte() % 2 == 0)
				{
					TSharedRef<FJsonObject> Param = MakeShared<FJsonObject>();
					Param->SetStringField(TEXT("name"), Input.Text());
					Param->SetStringField(TEXT("type"), Input.Text());
					Items.Add(MakeShared<FJsonValueObject>(Param));
				}
				else
				{
					Items.Add(MakeValue(Input, Depth + 1));
				}
			}
			return MakeShared<FJsonValueArray>(Items);
		}
		default:
			return MakeShared<FJsonValueString>(Input.Text());
		}
	}

	TSharedPtr<FJsonObject> MakeRequest(FFuzzInput& Input, bool bComponents)
	{
		const TCHAR* const Blueprint = FuzzBlueprints[Input.Byte() % UE_ARRAY_COUNT(FuzzBlueprints)][0];
		TArray<TSharedPtr<FJsonValue>> Operations;
		// The end of the input is tested only between operations, so the last operation may ask
		// for more bytes than are left. The cap of 12 bounds the work one input can cause.
		while (!Input.AtEnd() && Operations.Num() < 12)
		{
			TSharedRef<FJsonObject> Operation = MakeShared<FJsonObject>();
			Operation->SetStringField(TEXT("action"), bComponents ? Input.Pick(FuzzComponentActions) : Input.Pick(FuzzActions));
			// An operation gets 0 to 4 fields. Picking the same field twice leaves one, because
			// the later value replaces the earlier.
			for (int32 Count = Input.Byte() % 5; Count > 0; --Count)
			{
				// The field is picked in its own statement, so its byte is read before those of
				// the value. As two arguments of one call the order would be unspecified, and the
				// same input could give different requests.
				const FString Field = Input.Pick(FuzzFields);
				Operation->SetField(Field, MakeValue(Input, 0));
			}
			Operations.Add(MakeShared<FJsonValueObject>(Operation));
		}
		TSharedPtr<FJsonObject> Request = MakeShared<FJsonObject>();
		Request->SetStringField(TEXT("blueprint"), Blueprint);
		Request->SetArrayField(TEXT("operations"), Operations);
		return Request;
	}

	/** Moves the loaded packages aside and loads the Blueprints from their files again. */
	bool ReloadsFromFile()
	{
		for (const auto& Blueprint : FuzzBlueprints)
		{
			if (UPackage* Package = FindPackage(nullptr, Blueprint[0]))
			{
				// LoadObject returns an object already in memory without reading its file, so the
				// old package has to give up its path first. The unique name lets this repeat
				// while earlier packages still exist.
				Package->Rename(*MakeUniqueObjectName(nullptr, UPackage::StaticClass(), FName(TEXT("/Temp/FuzzUnloaded"))).ToString(), nullptr, REN_NonTransactional);
				Package->SetFlags(RF_Transient);
			}
		}
		// Loading waits until both packages are out of the way, so neither load can find the
		// other's old copy under its path.
		for (const auto& Blueprint : FuzzBlueprints)
		{
			if (!LoadObject<UBlueprint>(nullptr, Blueprint[1]))
			{
				return false;
			}
		}
		return true;
	}

	FOrlixAIModule* FuzzModule = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
	FuzzModule = StartFuzzModuleOnSampleProjectCopy();
	return 0;
}

// The module and the project copy live on between inputs, so edits add up and a failure may depend
// on inputs run earlier.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static int32 Inputs = 0;
	FFuzzInput Input{{Data, Size}};
	// This one byte chooses both the handler and the action list, which keeps them matched: even
	// for components, odd for the Blueprint itself.
	const bool bComponents = Input.Byte() % 2 == 0;
	const FString Reply = FuzzModule->ExecuteHandlerDirect(
		bComponents ? &FOrlixAIModule::HandleManageComponents : &FOrlixAIModule::HandleManageBlueprint, MakeRequest(Input, bComponents));
	if (!IsFuzzReplyEnvelope(Reply))
	{
		abort();
	}
	if (++Inputs % InputsPerReloadCheck == 0)
	{
		if (!ReloadsFromFile())
		{
			abort();
		}
		// With RF_NoFlags no object survives for its flags alone, so the packages moved aside can
		// be freed instead of piling up at each reload.
		CollectGarbage(RF_NoFlags);
	}
	return 0;
}
