#include "InputCoreTypes.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_INTRINSIC_STRUCT(FKey, TEXT("/Script/InputCore"), {})

const FKey EKeys::Invalid;
const FKey EKeys::L(TEXT("L"));
const FKey EKeys::SpaceBar(TEXT("SpaceBar"));
const FKey EKeys::Enter(TEXT("Enter"));
const FKey EKeys::LeftMouseButton(TEXT("LeftMouseButton"));
const FKey EKeys::MouseX(TEXT("MouseX"));

// Named outside an anonymous namespace: the details' field has this type, and the details are not file-local.
enum EInputKeyKind : uint8
{
	InputKeyKeyboard,
	InputKeyMouseButton,
	InputKeyMouseAxis,
	InputKeyMouseAxis2D,
	InputKeyGamepadButton,
	InputKeyGamepadAxis,
	InputKeyGamepadAxis2D,
};

/** What the engine knows of a key; an FKey keeps the details of its name once it has looked them up. */
struct FKeyDetails
{
	const TCHAR* Name;
	const TCHAR* DisplayName;
	EInputKeyKind Kind;
};

namespace
{
	/** The keys of keyboard, mouse and gamepad as the engine registers them. */
	const FKeyDetails InputKeyTable[] = {
		{TEXT("MouseX"), TEXT("Mouse X"), InputKeyMouseAxis},
		{TEXT("MouseY"), TEXT("Mouse Y"), InputKeyMouseAxis},
		{TEXT("Mouse2D"), TEXT("Mouse XY 2D-Axis"), InputKeyMouseAxis2D},
		{TEXT("MouseScrollUp"), TEXT("Mouse Wheel Up"), InputKeyMouseButton},
		{TEXT("MouseScrollDown"), TEXT("Mouse Wheel Down"), InputKeyMouseButton},
		{TEXT("MouseWheelAxis"), TEXT("Mouse Wheel Axis"), InputKeyMouseAxis},
		{TEXT("LeftMouseButton"), TEXT("Left Mouse Button"), InputKeyMouseButton},
		{TEXT("RightMouseButton"), TEXT("Right Mouse Button"), InputKeyMouseButton},
		{TEXT("MiddleMouseButton"), TEXT("Middle Mouse Button"), InputKeyMouseButton},
		{TEXT("BackSpace"), TEXT("Backspace"), InputKeyKeyboard},
		{TEXT("Tab"), TEXT("Tab"), InputKeyKeyboard},
		{TEXT("Enter"), TEXT("Enter"), InputKeyKeyboard},
		{TEXT("Pause"), TEXT("Pause"), InputKeyKeyboard},
		{TEXT("CapsLock"), TEXT("Caps Lock"), InputKeyKeyboard},
		{TEXT("Escape"), TEXT("Escape"), InputKeyKeyboard},
		{TEXT("SpaceBar"), TEXT("Space Bar"), InputKeyKeyboard},
		{TEXT("PageUp"), TEXT("Page Up"), InputKeyKeyboard},
		{TEXT("PageDown"), TEXT("Page Down"), InputKeyKeyboard},
		{TEXT("End"), TEXT("End"), InputKeyKeyboard},
		{TEXT("Home"), TEXT("Home"), InputKeyKeyboard},
		{TEXT("Left"), TEXT("Left"), InputKeyKeyboard},
		{TEXT("Up"), TEXT("Up"), InputKeyKeyboard},
		{TEXT("Right"), TEXT("Right"), InputKeyKeyboard},
		{TEXT("Down"), TEXT("Down"), InputKeyKeyboard},
		{TEXT("Insert"), TEXT("Insert"), InputKeyKeyboard},
		{TEXT("Delete"), TEXT("Delete"), InputKeyKeyboard},
		{TEXT("Zero"), TEXT("0"), InputKeyKeyboard},
		{TEXT("One"), TEXT("1"), InputKeyKeyboard},
		{TEXT("Two"), TEXT("2"), InputKeyKeyboard},
		{TEXT("Three"), TEXT("3"), InputKeyKeyboard},
		{TEXT("Four"), TEXT("4"), InputKeyKeyboard},
		{TEXT("Five"), TEXT("5"), InputKeyKeyboard},
		{TEXT("Six"), TEXT("6"), InputKeyKeyboard},
		{TEXT("Seven"), TEXT("7"), InputKeyKeyboard},
		{TEXT("Eight"), TEXT("8"), InputKeyKeyboard},
		{TEXT("Nine"), TEXT("9"), InputKeyKeyboard},
		{TEXT("A"), TEXT("A"), InputKeyKeyboard},
		{TEXT("B"), TEXT("B"), InputKeyKeyboard},
		{TEXT("C"), TEXT("C"), InputKeyKeyboard},
		{TEXT("D"), TEXT("D"), InputKeyKeyboard},
		{TEXT("E"), TEXT("E"), InputKeyKeyboard},
		{TEXT("F"), TEXT("F"), InputKeyKeyboard},
		{TEXT("G"), TEXT("G"), InputKeyKeyboard},
		{TEXT("H"), TEXT("H"), InputKeyKeyboard},
		{TEXT("I"), TEXT("I"), InputKeyKeyboard},
		{TEXT("J"), TEXT("J"), InputKeyKeyboard},
		{TEXT("K"), TEXT("K"), InputKeyKeyboard},
		{TEXT("L"), TEXT("L"), InputKeyKeyboard},
		{TEXT("M"), TEXT("M"), InputKeyKeyboard},
		{TEXT("N"), TEXT("N"), InputKeyKeyboard},
		{TEXT("O"), TEXT("O"), InputKeyKeyboard},
		{TEXT("P"), TEXT("P"), InputKeyKeyboard},
		{TEXT("Q"), TEXT("Q"), InputKeyKeyboard},
		{TEXT("R"), TEXT("R"), InputKeyKeyboard},
		{TEXT("S"), TEXT("S"), InputKeyKeyboard},
		{TEXT("T"), TEXT("T"), InputKeyKeyboard},
		{TEXT("U"), TEXT("U"), InputKeyKeyboard},
		{TEXT("V"), TEXT("V"), InputKeyKeyboard},
		{TEXT("W"), TEXT("W"), InputKeyKeyboard},
		{TEXT("X"), TEXT("X"), InputKeyKeyboard},
		{TEXT("Y"), TEXT("Y"), InputKeyKeyboard},
		{TEXT("Z"), TEXT("Z"), InputKeyKeyboard},
		{TEXT("F1"), TEXT("F1"), InputKeyKeyboard},
		{TEXT("F2"), TEXT("F2"), InputKeyKeyboard},
		{TEXT("F3"), TEXT("F3"), InputKeyKeyboard},
		{TEXT("F4"), TEXT("F4"), InputKeyKeyboard},
		{TEXT("F5"), TEXT("F5"), InputKeyKeyboard},
		{TEXT("F6"), TEXT("F6"), InputKeyKeyboard},
		{TEXT("F7"), TEXT("F7"), InputKeyKeyboard},
		{TEXT("F8"), TEXT("F8"), InputKeyKeyboard},
		{TEXT("F9"), TEXT("F9"), InputKeyKeyboard},
		{TEXT("F10"), TEXT("F10"), InputKeyKeyboard},
		{TEXT("F11"), TEXT("F11"), InputKeyKeyboard},
		{TEXT("F12"), TEXT("F12"), InputKeyKeyboard},
		{TEXT("LeftShift"), TEXT("Left Shift"), InputKeyKeyboard},
		{TEXT("RightShift"), TEXT("Right Shift"), InputKeyKeyboard},
		{TEXT("LeftControl"), TEXT("Left Ctrl"), InputKeyKeyboard},
		{TEXT("RightControl"), TEXT("Right Ctrl"), InputKeyKeyboard},
		{TEXT("LeftAlt"), TEXT("Left Alt"), InputKeyKeyboard},
		{TEXT("RightAlt"), TEXT("Right Alt"), InputKeyKeyboard},
		{TEXT("Gamepad_Left2D"), TEXT("Gamepad Left Thumbstick 2D-Axis"), InputKeyGamepadAxis2D},
		{TEXT("Gamepad_LeftX"), TEXT("Gamepad Left Thumbstick X-Axis"), InputKeyGamepadAxis},
		{TEXT("Gamepad_LeftY"), TEXT("Gamepad Left Thumbstick Y-Axis"), InputKeyGamepadAxis},
		{TEXT("Gamepad_Right2D"), TEXT("Gamepad Right Thumbstick 2D-Axis"), InputKeyGamepadAxis2D},
		{TEXT("Gamepad_RightX"), TEXT("Gamepad Right Thumbstick X-Axis"), InputKeyGamepadAxis},
		{TEXT("Gamepad_RightY"), TEXT("Gamepad Right Thumbstick Y-Axis"), InputKeyGamepadAxis},
		{TEXT("Gamepad_LeftTriggerAxis"), TEXT("Gamepad Left Trigger Axis"), InputKeyGamepadAxis},
		{TEXT("Gamepad_RightTriggerAxis"), TEXT("Gamepad Right Trigger Axis"), InputKeyGamepadAxis},
		{TEXT("Gamepad_LeftThumbstick"), TEXT("Gamepad Left Thumbstick Button"), InputKeyGamepadButton},
		{TEXT("Gamepad_RightThumbstick"), TEXT("Gamepad Right Thumbstick Button"), InputKeyGamepadButton},
		{TEXT("Gamepad_Special_Left"), TEXT("Gamepad Special Left"), InputKeyGamepadButton},
		{TEXT("Gamepad_Special_Right"), TEXT("Gamepad Special Right"), InputKeyGamepadButton},
		{TEXT("Gamepad_FaceButton_Bottom"), TEXT("Gamepad Face Button Bottom"), InputKeyGamepadButton},
		{TEXT("Gamepad_FaceButton_Right"), TEXT("Gamepad Face Button Right"), InputKeyGamepadButton},
		{TEXT("Gamepad_FaceButton_Left"), TEXT("Gamepad Face Button Left"), InputKeyGamepadButton},
		{TEXT("Gamepad_FaceButton_Top"), TEXT("Gamepad Face Button Top"), InputKeyGamepadButton},
		{TEXT("Gamepad_LeftShoulder"), TEXT("Gamepad Left Shoulder"), InputKeyGamepadButton},
		{TEXT("Gamepad_RightShoulder"), TEXT("Gamepad Right Shoulder"), InputKeyGamepadButton},
		{TEXT("Gamepad_LeftTrigger"), TEXT("Gamepad Left Trigger"), InputKeyGamepadButton},
		{TEXT("Gamepad_RightTrigger"), TEXT("Gamepad Right Trigger"), InputKeyGamepadButton},
		{TEXT("Gamepad_DPad_Up"), TEXT("Gamepad D-pad Up"), InputKeyGamepadButton},
		{TEXT("Gamepad_DPad_Down"), TEXT("Gamepad D-pad Down"), InputKeyGamepadButton},
		{TEXT("Gamepad_DPad_Right"), TEXT("Gamepad D-pad Right"), InputKeyGamepadButton},
		{TEXT("Gamepad_DPad_Left"), TEXT("Gamepad D-pad Left"), InputKeyGamepadButton},
	};

	/** The details of each key, shared by the keys that have looked them up. */
	const TMap<FName, TSharedPtr<FKeyDetails>>& KeyDetailsByName()
	{
		static const TMap<FName, TSharedPtr<FKeyDetails>> Details = []()
		{
			TMap<FName, TSharedPtr<FKeyDetails>> ByName;
			for (const FKeyDetails& Entry : InputKeyTable)
			{
				ByName.Add(FName(Entry.Name), MakeShared<FKeyDetails>(Entry));
			}
			return ByName;
		}();
		return Details;
	}

	bool IsKeyOfKind(const TSharedPtr<FKeyDetails>& Details, std::initializer_list<EInputKeyKind> Kinds)
	{
		return Details.IsValid() && std::find(Kinds.begin(), Kinds.end(), Details->Kind) != Kinds.end();
	}
}

void FKey::ConditionalLookupKeyDetails() const
{
	if (!KeyDetails.IsValid() && !KeyName.IsNone())
	{
		if (const TSharedPtr<FKeyDetails>* Found = KeyDetailsByName().Find(KeyName))
		{
			KeyDetails = *Found;
		}
	}
}

bool FKey::IsValid() const
{
	ConditionalLookupKeyDetails();
	return KeyDetails.IsValid();
}

FText FKey::GetDisplayName(bool bLongDisplayName) const
{
	ConditionalLookupKeyDetails();
	return FText::FromString(KeyDetails.IsValid() ? FString(KeyDetails->DisplayName) : KeyName.ToString());
}

bool FKey::IsGamepadKey() const
{
	ConditionalLookupKeyDetails();
	return IsKeyOfKind(KeyDetails, {InputKeyGamepadButton, InputKeyGamepadAxis, InputKeyGamepadAxis2D});
}

bool FKey::IsMouseButton() const
{
	ConditionalLookupKeyDetails();
	return IsKeyOfKind(KeyDetails, {InputKeyMouseButton});
}

bool FKey::IsAxis1D() const
{
	ConditionalLookupKeyDetails();
	return IsKeyOfKind(KeyDetails, {InputKeyMouseAxis, InputKeyGamepadAxis});
}

bool FKey::IsAxis2D() const
{
	ConditionalLookupKeyDetails();
	return IsKeyOfKind(KeyDetails, {InputKeyMouseAxis2D, InputKeyGamepadAxis2D});
}

bool FKey::ExportTextItem(FString& ValueStr, const FKey* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += KeyName.ToString();
	return true;
}

bool FKey::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	FString Text(Buffer);
	int32 Length = 0;
	if (Text.StartsWith(TEXT("(")))
	{
		// The struct form: (KeyName="SpaceBar")
		const int32 Close = Text.Find(TEXT(")"));
		if (Close == INDEX_NONE)
		{
			return false;
		}
		Length = Close + 1;
		FString Inner = Text.Mid(1, Close - 1).TrimStartAndEnd();
		if (!Inner.RemoveFromStart(TEXT("KeyName="), ESearchCase::IgnoreCase))
		{
			return false;
		}
		KeyName = FName(*Inner.TrimQuotes());
	}
	else if (Text.StartsWith(TEXT("\"")))
	{
		const int32 Close = Text.Find(TEXT("\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, 1);
		if (Close == INDEX_NONE)
		{
			return false;
		}
		Length = Close + 1;
		KeyName = FName(*Text.Mid(1, Close - 1));
	}
	else
	{
		while (Length < Text.Len() && (FChar::IsAlnum(Text[Length]) || Text[Length] == TEXT('_')))
		{
			++Length;
		}
		KeyName = FName(*Text.Left(Length));
	}
	KeyDetails.Reset();
	Buffer += Length;
	return true;
}

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	OutKeys.Reset();
	for (const FKeyDetails& Details : InputKeyTable)
	{
		OutKeys.Add(FKey(Details.Name));
	}
}
