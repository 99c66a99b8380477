/*
 * Answers what a key is from its name alone: how to display it, which kind of input it is, which
 * palette group it belongs to and whether Blueprints may bind it. A static table holds one row per
 * key; a map built from it on first use gives each row a shared details object. An FKey starts
 * with just a name, and each query first calls ConditionalLookupKeyDetails, which finds the
 * details and keeps them in the key. ImportTextItem changes the name, so it also drops the kept
 * details. EKeys walks the table itself, to list the keys in palette order.
 */
#include "InputCoreTypes.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"

// The body is empty, so no property is added here. The key's name travels as text instead, through
// ExportTextItem and ImportTextItem.
IMPLEMENT_INTRINSIC_STRUCT(FKey, TEXT("/Script/InputCore"), {})

const FKey EKeys::Invalid;
// The text of each constant has to match the Name of a row in InputKeyTable; with any other text
// the key would still have a name, but IsValid would be false and the kind queries would all
// answer no. The details are looked up on first query, so constructing these globals at start-up
// does not depend on the map being built already.
const FKey EKeys::L(TEXT("L"));
const FKey EKeys::SpaceBar(TEXT("SpaceBar"));
const FKey EKeys::Enter(TEXT("Enter"));
const FKey EKeys::LeftMouseButton(TEXT("LeftMouseButton"));
// Unlike the constants above, this one names an axis: its row carries KeyAxis1D, so IsAnalog is
// true for it.
const FKey EKeys::MouseX(TEXT("MouseX"));

/** What the engine records of a key, as flags (only those the editor's nodes and palette read). */
enum EInputKeyFlags : uint32
{
	// Each flag has its own bit, so a row can combine several: Gamepad_LeftX is KeyGamepad |
	// KeyAxis1D, 1 + 16 = 17. The flag covers more than pads in the narrow sense, since the rows
	// for Android buttons and VR controllers carry it too. It also picks the "Gamepad" palette
	// group for rows that name no group of their own.
	KeyGamepad = 1 << 0,
	// Carried by the rows Touch1 to Touch10. Their palette group comes from the row's own
	// MenuCategory text, not from this flag.
	KeyTouch = 1 << 1,
	// Marks everything that belongs to the mouse, not just its buttons: MouseX, Mouse2D and the
	// wheel rows have it as well. GetMenuCategory relies on that to file the mouse axes under
	// "Mouse".
	KeyMouseButton = 1 << 2,
	// Carried by the VR controller rows (Vive, MixedReality, OculusTouch and ValveIndex). Such a
	// key is still valid and still listed by GetAllKeys; only IsBindableInBlueprints turns it
	// down.
	KeyNotBlueprintBindable = 1 << 3,
	// One number per reading, such as a trigger's travel or one direction of a stick. In the axis
	// queries it gives way to KeyButtonAxis and outranks the 2D and 3D flags.
	KeyAxis1D = 1 << 4,
	// Two numbers read together, as in Mouse2D or Gamepad_Left2D, which stand beside the separate
	// X and Y rows of the same device.
	KeyAxis2D = 1 << 5,
	// Three numbers read together; the motion rows Tilt, RotationRate, Gravity and Acceleration
	// carry it.
	KeyAxis3D = 1 << 6,
	// An analog axis read as a button press (a trigger, a stick pushed one way): not analog.
	KeyButtonAxis = 1 << 7,
	// Blocks binding in the same way as KeyNotBlueprintBindable, but can be told apart from it
	// through IsDeprecated.
	KeyDeprecated = 1 << 8,
	// Carried by the pinch, flick and rotate rows. It is not an axis flag, so a gesture does not
	// count as analog.
	KeyGesture = 1 << 9,
};

/** What the engine knows of a key; an FKey keeps the details of its name once it has looked them up. */
struct FKeyDetails
{
	// The identity of the key: the map is keyed by it, GetAllKeys builds keys from it, and
	// exported text contains it. Renaming a row therefore makes saved text with the old name
	// resolve to a key without details, whereas the display names can change freely. The pointers
	// in this struct refer to string literals, so copying a row copies no text and leaves nothing
	// to free.
	const TCHAR* Name;
	// Has to be set in each row, because GetDisplayName falls back to it without a null check
	// whenever there is no short form to show.
	const TCHAR* LongDisplayName;
	/** The short form where the engine gives one ("Space" for "Space Bar"); null otherwise. */
	const TCHAR* ShortDisplayName;
	// A combination of EInputKeyFlags values. Zero is normal and means a plain button with no
	// special kind, as for the letters; with a null MenuCategory it lands in the "Key" group.
	uint32 Flags;
	/** The palette group the engine files the key under; null for the group its kind gives. */
	const TCHAR* MenuCategory;

	// True when at least one of the wanted bits is set, not when all are. For MouseX, whose flags
	// are 16 + 4 = 20, asking for KeyButtonAxis | KeyAxis1D (128 + 16 = 144) gives 20 & 144 = 16,
	// so the answer is true. The axis queries depend on this to rule out several kinds with one
	// call.
	bool HasAnyFlags(uint32 Wanted) const { return (Flags & Wanted) != 0; }
};

namespace
{
	/**
	 * The keys the engine registers at start-up, in its order (the editor's display names; the palette lists the
	 * keys in this order). Keys a platform or plug-in adds later are not here.
	 */
	const FKeyDetails InputKeyTable[] = {
		{TEXT("AnyKey"), TEXT("Any Key"), nullptr, 0, nullptr},
		{TEXT("MouseX"), TEXT("Mouse X"), nullptr, KeyAxis1D | KeyMouseButton, nullptr},
		{TEXT("MouseY"), TEXT("Mouse Y"), nullptr, KeyAxis1D | KeyMouseButton, nullptr},
		{TEXT("Mouse2D"), TEXT("Mouse XY 2D-Axis"), nullptr, KeyAxis2D | KeyMouseButton, nullptr},
		{TEXT("MouseWheelAxis"), TEXT("Mouse Wheel Axis"), nullptr, KeyAxis1D | KeyMouseButton, nullptr},
		{TEXT("MouseScrollUp"), TEXT("Mouse Wheel Up"), nullptr, KeyMouseButton | KeyButtonAxis, nullptr},
		{TEXT("MouseScrollDown"), TEXT("Mouse Wheel Down"), nullptr, KeyMouseButton | KeyButtonAxis, nullptr},
		{TEXT("LeftMouseButton"), TEXT("Left Mouse Button"), TEXT("LMB"), KeyMouseButton, nullptr},
		{TEXT("RightMouseButton"), TEXT("Right Mouse Button"), TEXT("RMB"), KeyMouseButton, nullptr},
		{TEXT("MiddleMouseButton"), TEXT("Middle Mouse Button"), nullptr, KeyMouseButton, nullptr},
		{TEXT("ThumbMouseButton"), TEXT("Thumb Mouse Button"), nullptr, KeyMouseButton, nullptr},
		{TEXT("ThumbMouseButton2"), TEXT("Thumb Mouse Button 2"), nullptr, KeyMouseButton, nullptr},
		{TEXT("Tab"), TEXT("Tab"), nullptr, 0, nullptr},
		{TEXT("Enter"), TEXT("Enter"), nullptr, 0, nullptr},
		{TEXT("Pause"), TEXT("Pause"), nullptr, 0, nullptr},
		{TEXT("CapsLock"), TEXT("Caps Lock"), TEXT("Caps"), 0, nullptr},
		{TEXT("Escape"), TEXT("Escape"), TEXT("Esc"), 0, nullptr},
		{TEXT("SpaceBar"), TEXT("Space Bar"), TEXT("Space"), 0, nullptr},
		{TEXT("PageUp"), TEXT("Page Up"), TEXT("PgUp"), 0, nullptr},
		{TEXT("PageDown"), TEXT("Page Down"), TEXT("PgDn"), 0, nullptr},
		{TEXT("End"), TEXT("End"), nullptr, 0, nullptr},
		{TEXT("Home"), TEXT("Home"), nullptr, 0, nullptr},
		{TEXT("Left"), TEXT("Left"), nullptr, 0, nullptr},
		{TEXT("Up"), TEXT("Up"), nullptr, 0, nullptr},
		{TEXT("Right"), TEXT("Right"), nullptr, 0, nullptr},
		{TEXT("Down"), TEXT("Down"), nullptr, 0, nullptr},
		{TEXT("Insert"), TEXT("Insert"), TEXT("Ins"), 0, nullptr},
		{TEXT("BackSpace"), TEXT("Backspace"), nullptr, 0, nullptr},
		{TEXT("Delete"), TEXT("Delete"), TEXT("Del"), 0, nullptr},
		{TEXT("Zero"), TEXT("0"), nullptr, 0, nullptr},
		{TEXT("One"), TEXT("1"), nullptr, 0, nullptr},
		{TEXT("Two"), TEXT("2"), nullptr, 0, nullptr},
		{TEXT("Three"), TEXT("3"), nullptr, 0, nullptr},
		{TEXT("Four"), TEXT("4"), nullptr, 0, nullptr},
		{TEXT("Five"), TEXT("5"), nullptr, 0, nullptr},
		{TEXT("Six"), TEXT("6"), nullptr, 0, nullptr},
		{TEXT("Seven"), TEXT("7"), nullptr, 0, nullptr},
		{TEXT("Eight"), TEXT("8"), nullptr, 0, nullptr},
		{TEXT("Nine"), TEXT("9"), nullptr, 0, nullptr},
		{TEXT("A"), TEXT("A"), nullptr, 0, nullptr},
		{TEXT("B"), TEXT("B"), nullptr, 0, nullptr},
		{TEXT("C"), TEXT("C"), nullptr, 0, nullptr},
		{TEXT("D"), TEXT("D"), nullptr, 0, nullptr},
		{TEXT("E"), TEXT("E"), nullptr, 0, nullptr},
		{TEXT("F"), TEXT("F"), nullptr, 0, nullptr},
		{TEXT("G"), TEXT("G"), nullptr, 0, nullptr},
		{TEXT("H"), TEXT("H"), nullptr, 0, nullptr},
		{TEXT("I"), TEXT("I"), nullptr, 0, nullptr},
		{TEXT("J"), TEXT("J"), nullptr, 0, nullptr},
		{TEXT("K"), TEXT("K"), nullptr, 0, nullptr},
		{TEXT("L"), TEXT("L"), nullptr, 0, nullptr},
		{TEXT("M"), TEXT("M"), nullptr, 0, nullptr},
		{TEXT("N"), TEXT("N"), nullptr, 0, nullptr},
		{TEXT("O"), TEXT("O"), nullptr, 0, nullptr},
		{TEXT("P"), TEXT("P"), nullptr, 0, nullptr},
		{TEXT("Q"), TEXT("Q"), nullptr, 0, nullptr},
		{TEXT("R"), TEXT("R"), nullptr, 0, nullptr},
		{TEXT("S"), TEXT("S"), nullptr, 0, nullptr},
		{TEXT("T"), TEXT("T"), nullptr, 0, nullptr},
		{TEXT("U"), TEXT("U"), nullptr, 0, nullptr},
		{TEXT("V"), TEXT("V"), nullptr, 0, nullptr},
		{TEXT("W"), TEXT("W"), nullptr, 0, nullptr},
		{TEXT("X"), TEXT("X"), nullptr, 0, nullptr},
		{TEXT("Y"), TEXT("Y"), nullptr, 0, nullptr},
		{TEXT("Z"), TEXT("Z"), nullptr, 0, nullptr},
		{TEXT("NumPadZero"), TEXT("Num 0"), nullptr, 0, nullptr},
		{TEXT("NumPadOne"), TEXT("Num 1"), nullptr, 0, nullptr},
		{TEXT("NumPadTwo"), TEXT("Num 2"), nullptr, 0, nullptr},
		{TEXT("NumPadThree"), TEXT("Num 3"), nullptr, 0, nullptr},
		{TEXT("NumPadFour"), TEXT("Num 4"), nullptr, 0, nullptr},
		{TEXT("NumPadFive"), TEXT("Num 5"), nullptr, 0, nullptr},
		{TEXT("NumPadSix"), TEXT("Num 6"), nullptr, 0, nullptr},
		{TEXT("NumPadSeven"), TEXT("Num 7"), nullptr, 0, nullptr},
		{TEXT("NumPadEight"), TEXT("Num 8"), nullptr, 0, nullptr},
		{TEXT("NumPadNine"), TEXT("Num 9"), nullptr, 0, nullptr},
		{TEXT("Multiply"), TEXT("Num *"), nullptr, 0, nullptr},
		{TEXT("Add"), TEXT("Num +"), nullptr, 0, nullptr},
		{TEXT("Subtract"), TEXT("Num -"), nullptr, 0, nullptr},
		{TEXT("Decimal"), TEXT("Num ."), nullptr, 0, nullptr},
		{TEXT("Divide"), TEXT("Num /"), nullptr, 0, nullptr},
		{TEXT("F1"), TEXT("F1"), nullptr, 0, nullptr},
		{TEXT("F2"), TEXT("F2"), nullptr, 0, nullptr},
		{TEXT("F3"), TEXT("F3"), nullptr, 0, nullptr},
		{TEXT("F4"), TEXT("F4"), nullptr, 0, nullptr},
		{TEXT("F5"), TEXT("F5"), nullptr, 0, nullptr},
		{TEXT("F6"), TEXT("F6"), nullptr, 0, nullptr},
		{TEXT("F7"), TEXT("F7"), nullptr, 0, nullptr},
		{TEXT("F8"), TEXT("F8"), nullptr, 0, nullptr},
		{TEXT("F9"), TEXT("F9"), nullptr, 0, nullptr},
		{TEXT("F10"), TEXT("F10"), nullptr, 0, nullptr},
		{TEXT("F11"), TEXT("F11"), nullptr, 0, nullptr},
		{TEXT("F12"), TEXT("F12"), nullptr, 0, nullptr},
		{TEXT("NumLock"), TEXT("Num Lock"), nullptr, 0, nullptr},
		{TEXT("ScrollLock"), TEXT("Scroll Lock"), nullptr, 0, nullptr},
		{TEXT("LeftShift"), TEXT("Left Shift"), nullptr, 0, nullptr},
		{TEXT("RightShift"), TEXT("Right Shift"), nullptr, 0, nullptr},
		{TEXT("LeftControl"), TEXT("Left Ctrl"), nullptr, 0, nullptr},
		{TEXT("RightControl"), TEXT("Right Ctrl"), nullptr, 0, nullptr},
		{TEXT("LeftAlt"), TEXT("Left Alt"), nullptr, 0, nullptr},
		{TEXT("RightAlt"), TEXT("Right Alt"), nullptr, 0, nullptr},
		{TEXT("LeftCommand"), TEXT("Left Cmd"), nullptr, 0, nullptr},
		{TEXT("RightCommand"), TEXT("Right Cmd"), nullptr, 0, nullptr},
		{TEXT("Semicolon"), TEXT("Semicolon"), TEXT(";"), 0, nullptr},
		{TEXT("Equals"), TEXT("Equals"), TEXT("="), 0, nullptr},
		{TEXT("Comma"), TEXT("Comma"), TEXT(","), 0, nullptr},
		{TEXT("Hyphen"), TEXT("Hyphen"), TEXT("-"), 0, nullptr},
		{TEXT("Underscore"), TEXT("Underscore"), TEXT("_"), 0, nullptr},
		{TEXT("Period"), TEXT("Period"), TEXT("."), 0, nullptr},
		{TEXT("Slash"), TEXT("Slash"), TEXT("/"), 0, nullptr},
		{TEXT("Tilde"), TEXT("`"), nullptr, 0, nullptr},
		{TEXT("LeftBracket"), TEXT("Left Bracket"), TEXT("["), 0, nullptr},
		{TEXT("Backslash"), TEXT("Backslash"), TEXT("\\"), 0, nullptr},
		{TEXT("RightBracket"), TEXT("Right Bracket"), TEXT("]"), 0, nullptr},
		{TEXT("Apostrophe"), TEXT("Apostrophe"), TEXT("'"), 0, nullptr},
		{TEXT("Quote"), TEXT("Quote"), TEXT("\""), 0, nullptr},
		{TEXT("LeftParantheses"), TEXT("Left Parantheses"), TEXT("("), 0, nullptr},
		{TEXT("RightParantheses"), TEXT("Right Parantheses"), TEXT(")"), 0, nullptr},
		{TEXT("Ampersand"), TEXT("Ampersand"), TEXT("&"), 0, nullptr},
		{TEXT("Asterix"), TEXT("Asterisk"), TEXT("*"), 0, nullptr},
		{TEXT("Caret"), TEXT("Caret"), TEXT("^"), 0, nullptr},
		{TEXT("Dollar"), TEXT("Dollar"), TEXT("$"), 0, nullptr},
		{TEXT("Exclamation"), TEXT("Exclamation"), TEXT("!"), 0, nullptr},
		{TEXT("Colon"), TEXT("Colon"), TEXT(":"), 0, nullptr},
		{TEXT("A_AccentGrave"), TEXT("\u00E0"), nullptr, 0, nullptr},
		{TEXT("E_AccentGrave"), TEXT("\u00E8"), nullptr, 0, nullptr},
		{TEXT("E_AccentAigu"), TEXT("\u00E9"), nullptr, 0, nullptr},
		{TEXT("C_Cedille"), TEXT("\u00E7"), nullptr, 0, nullptr},
		{TEXT("Section"), TEXT("\u00A7"), nullptr, 0, nullptr},
		{TEXT("Gamepad_LeftX"), TEXT("Gamepad Left Thumbstick X-Axis"), nullptr, KeyGamepad | KeyAxis1D, nullptr},
		{TEXT("Gamepad_LeftY"), TEXT("Gamepad Left Thumbstick Y-Axis"), nullptr, KeyGamepad | KeyAxis1D, nullptr},
		{TEXT("Gamepad_Left2D"), TEXT("Gamepad Left Thumbstick 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D, nullptr},
		{TEXT("Gamepad_RightX"), TEXT("Gamepad Right Thumbstick X-Axis"), nullptr, KeyGamepad | KeyAxis1D, nullptr},
		{TEXT("Gamepad_RightY"), TEXT("Gamepad Right Thumbstick Y-Axis"), nullptr, KeyGamepad | KeyAxis1D, nullptr},
		{TEXT("Gamepad_Right2D"), TEXT("Gamepad Right Thumbstick 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D, nullptr},
		{TEXT("Gamepad_DPad_Up"), TEXT("Gamepad D-pad Up"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_DPad_Down"), TEXT("Gamepad D-pad Down"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_DPad_Right"), TEXT("Gamepad D-pad Right"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_DPad_Left"), TEXT("Gamepad D-pad Left"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_LeftStick_Up"), TEXT("Gamepad Left Thumbstick Up"), nullptr, KeyGamepad | KeyButtonAxis, nullptr},
		{TEXT("Gamepad_LeftStick_Down"), TEXT("Gamepad Left Thumbstick Down"), nullptr, KeyGamepad | KeyButtonAxis, nullptr},
		{TEXT("Gamepad_LeftStick_Right"), TEXT("Gamepad Left Thumbstick Right"), nullptr, KeyGamepad | KeyButtonAxis, nullptr},
		{TEXT("Gamepad_LeftStick_Left"), TEXT("Gamepad Left Thumbstick Left"), nullptr, KeyGamepad | KeyButtonAxis, nullptr},
		{TEXT("Gamepad_RightStick_Up"), TEXT("Gamepad Right Thumbstick Up"), nullptr, KeyGamepad | KeyButtonAxis, nullptr},
		{TEXT("Gamepad_RightStick_Down"), TEXT("Gamepad Right Thumbstick Down"), nullptr, KeyGamepad | KeyButtonAxis, nullptr},
		{TEXT("Gamepad_RightStick_Right"), TEXT("Gamepad Right Thumbstick Right"), nullptr, KeyGamepad | KeyButtonAxis, nullptr},
		{TEXT("Gamepad_RightStick_Left"), TEXT("Gamepad Right Thumbstick Left"), nullptr, KeyGamepad | KeyButtonAxis, nullptr},
		{TEXT("Gamepad_Special_Left"), TEXT("Gamepad Special Left"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_Special_Right"), TEXT("Gamepad Special Right"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_FaceButton_Bottom"), TEXT("Gamepad Face Button Bottom"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_FaceButton_Right"), TEXT("Gamepad Face Button Right"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_FaceButton_Left"), TEXT("Gamepad Face Button Left"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_FaceButton_Top"), TEXT("Gamepad Face Button Top"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_LeftTriggerAxis"), TEXT("Gamepad Left Trigger Axis"), nullptr, KeyGamepad | KeyAxis1D, nullptr},
		{TEXT("Gamepad_RightTriggerAxis"), TEXT("Gamepad Right Trigger Axis"), nullptr, KeyGamepad | KeyAxis1D, nullptr},
		{TEXT("Gamepad_LeftShoulder"), TEXT("Gamepad Left Shoulder"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_RightShoulder"), TEXT("Gamepad Right Shoulder"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_LeftTrigger"), TEXT("Gamepad Left Trigger (Digital)"), nullptr, KeyGamepad | KeyButtonAxis, nullptr},
		{TEXT("Gamepad_RightTrigger"), TEXT("Gamepad Right Trigger (Digital)"), nullptr, KeyGamepad | KeyButtonAxis, nullptr},
		{TEXT("Gamepad_LeftThumbstick"), TEXT("Gamepad Left Thumbstick Button"), nullptr, KeyGamepad, nullptr},
		{TEXT("Gamepad_RightThumbstick"), TEXT("Gamepad Right Thumbstick Button"), nullptr, KeyGamepad, nullptr},
		{TEXT("Tilt"), TEXT("Tilt"), nullptr, KeyAxis3D, TEXT("Motion")},
		{TEXT("RotationRate"), TEXT("Rotation Rate"), nullptr, KeyAxis3D, TEXT("Motion")},
		{TEXT("Gravity"), TEXT("Gravity"), nullptr, KeyAxis3D, TEXT("Motion")},
		{TEXT("Acceleration"), TEXT("Acceleration"), nullptr, KeyAxis3D, TEXT("Motion")},
		{TEXT("Touch1"), TEXT("Touch 1"), nullptr, KeyTouch, TEXT("Touch")},
		{TEXT("Touch2"), TEXT("Touch 2"), nullptr, KeyTouch, TEXT("Touch")},
		{TEXT("Touch3"), TEXT("Touch 3"), nullptr, KeyTouch, TEXT("Touch")},
		{TEXT("Touch4"), TEXT("Touch 4"), nullptr, KeyTouch, TEXT("Touch")},
		{TEXT("Touch5"), TEXT("Touch 5"), nullptr, KeyTouch, TEXT("Touch")},
		{TEXT("Touch6"), TEXT("Touch 6"), nullptr, KeyTouch, TEXT("Touch")},
		{TEXT("Touch7"), TEXT("Touch 7"), nullptr, KeyTouch, TEXT("Touch")},
		{TEXT("Touch8"), TEXT("Touch 8"), nullptr, KeyTouch, TEXT("Touch")},
		{TEXT("Touch9"), TEXT("Touch 9"), nullptr, KeyTouch, TEXT("Touch")},
		{TEXT("Touch10"), TEXT("Touch 10"), nullptr, KeyTouch, TEXT("Touch")},
		{TEXT("Gesture_Pinch"), TEXT("Pinch"), nullptr, KeyGesture, TEXT("Gesture")},
		{TEXT("Gesture_Flick"), TEXT("Flick"), nullptr, KeyGesture, TEXT("Gesture")},
		{TEXT("Gesture_Rotate"), TEXT("Rotate"), nullptr, KeyGesture, TEXT("Gesture")},
		{TEXT("Gamepad_Special_Left_X"), TEXT("Touchpad Button X Axis"), nullptr, KeyGamepad | KeyAxis1D, TEXT("Special")},
		{TEXT("Gamepad_Special_Left_Y"), TEXT("Touchpad Button Y Axis"), nullptr, KeyGamepad | KeyAxis1D, TEXT("Special")},
		{TEXT("Gamepad_Special_Left_Touched"), TEXT("Touchpad Touched"), nullptr, KeyGamepad, TEXT("Special")},
		{TEXT("Steam_Touch_0"), TEXT("Steam Touch 0"), nullptr, KeyGamepad, TEXT("Steam")},
		{TEXT("Steam_Touch_1"), TEXT("Steam Touch 1"), nullptr, KeyGamepad, TEXT("Steam")},
		{TEXT("Steam_Touch_2"), TEXT("Steam Touch 2"), nullptr, KeyGamepad, TEXT("Steam")},
		{TEXT("Steam_Touch_3"), TEXT("Steam Touch 3"), nullptr, KeyGamepad, TEXT("Steam")},
		{TEXT("Steam_Back_Left"), TEXT("Steam Back Left"), nullptr, KeyGamepad, TEXT("Steam")},
		{TEXT("Steam_Back_Right"), TEXT("Steam Back Right"), nullptr, KeyGamepad, TEXT("Steam")},
		{TEXT("Global_Menu"), TEXT("Global Menu"), nullptr, KeyGamepad, TEXT("XBoxOne")},
		{TEXT("Global_View"), TEXT("Global View"), nullptr, KeyGamepad, TEXT("XBoxOne")},
		{TEXT("Global_Pause"), TEXT("Global Pause"), nullptr, KeyGamepad, TEXT("XBoxOne")},
		{TEXT("Global_Play"), TEXT("Global Play"), nullptr, KeyGamepad, TEXT("XBoxOne")},
		{TEXT("Global_Back"), TEXT("Global Back"), nullptr, KeyGamepad, TEXT("XBoxOne")},
		{TEXT("Android_Back"), TEXT("Android Back"), nullptr, KeyGamepad, TEXT("Android")},
		{TEXT("Android_Volume_Up"), TEXT("Android Volume Up"), nullptr, KeyGamepad, TEXT("Android")},
		{TEXT("Android_Volume_Down"), TEXT("Android Volume Down"), nullptr, KeyGamepad, TEXT("Android")},
		{TEXT("Android_Menu"), TEXT("Android Menu"), nullptr, KeyGamepad, TEXT("Android")},
		{TEXT("Vive_Left_Grip_Click"), TEXT("Vive (L) Grip"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Left_Menu_Click"), TEXT("Vive (L) Menu"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Left_Trigger_Click"), TEXT("Vive (L) Trigger"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Left_Trigger_Axis"), TEXT("Vive (L) Trigger Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Left_Trackpad_X"), TEXT("Vive (L) Trackpad X-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Left_Trackpad_Y"), TEXT("Vive (L) Trackpad Y-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Left_Trackpad_2D"), TEXT("Vive (L) Trackpad 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Left_Trackpad_Click"), TEXT("Vive (L) Trackpad Button"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Left_Trackpad_Touch"), TEXT("Vive (L) Trackpad Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Left_Trackpad_Up"), TEXT("Vive (L) Trackpad Up"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Left_Trackpad_Down"), TEXT("Vive (L) Trackpad Down"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Left_Trackpad_Left"), TEXT("Vive (L) Trackpad Left"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Left_Trackpad_Right"), TEXT("Vive (L) Trackpad Right"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Grip_Click"), TEXT("Vive (R) Grip"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Menu_Click"), TEXT("Vive (R) Menu"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Trigger_Click"), TEXT("Vive (R) Trigger"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Trigger_Axis"), TEXT("Vive (R) Trigger Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Trackpad_X"), TEXT("Vive (R) Trackpad X-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Trackpad_Y"), TEXT("Vive (R) Trackpad Y-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Trackpad_2D"), TEXT("Vive (R) Trackpad 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Trackpad_Click"), TEXT("Vive (R) Trackpad Button"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Trackpad_Touch"), TEXT("Vive (R) Trackpad Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Trackpad_Up"), TEXT("Vive (R) Trackpad Up"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Trackpad_Down"), TEXT("Vive (R) Trackpad Down"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Trackpad_Left"), TEXT("Vive (R) Trackpad Left"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("Vive_Right_Trackpad_Right"), TEXT("Vive (R) Trackpad Right"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("Vive")},
		{TEXT("MixedReality_Left_Menu_Click"), TEXT("Mixed Reality (L) Menu"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Grip_Click"), TEXT("Mixed Reality (L) Grip"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Trigger_Click"), TEXT("Mixed Reality (L) Trigger"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Trigger_Axis"), TEXT("Mixed Reality (L) Trigger Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Thumbstick_X"), TEXT("Mixed Reality (L) Thumbstick X-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Thumbstick_Y"), TEXT("Mixed Reality (L) Thumbstick Y-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Thumbstick_2D"), TEXT("Mixed Reality (L) Thumbstick 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Thumbstick_Click"), TEXT("Mixed Reality (L) Thumbstick Button"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Thumbstick_Up"), TEXT("Mixed Reality (L) Thumbstick Up"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Thumbstick_Down"), TEXT("Mixed Reality (L) Thumbstick Down"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Thumbstick_Left"), TEXT("Mixed Reality (L) Thumbstick Left"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Thumbstick_Right"), TEXT("Mixed Reality (L) Thumbstick Right"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Trackpad_X"), TEXT("Mixed Reality (L) Trackpad X"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Trackpad_Y"), TEXT("Mixed Reality (L) Trackpad Y"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Trackpad_2D"), TEXT("Mixed Reality (L) Trackpad 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Trackpad_Click"), TEXT("Mixed Reality (L) Trackpad Button"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Trackpad_Touch"), TEXT("Mixed Reality (L) Trackpad Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Trackpad_Up"), TEXT("Mixed Reality (L) Trackpad Up"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Trackpad_Down"), TEXT("Mixed Reality (L) Trackpad Down"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Trackpad_Left"), TEXT("Mixed Reality (L) Trackpad Left"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Left_Trackpad_Right"), TEXT("Mixed Reality (L) Trackpad Right"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Menu_Click"), TEXT("Mixed Reality (R) Menu"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Grip_Click"), TEXT("Mixed Reality (R) Grip"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Trigger_Click"), TEXT("Mixed Reality (R) Trigger"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Trigger_Axis"), TEXT("Mixed Reality (R) Trigger Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Thumbstick_X"), TEXT("Mixed Reality (R) Thumbstick X-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Thumbstick_Y"), TEXT("Mixed Reality (R) Thumbstick Y-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Thumbstick_2D"), TEXT("Mixed Reality (R) Thumbstick 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Thumbstick_Click"), TEXT("Mixed Reality (R) Thumbstick Button"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Thumbstick_Up"), TEXT("Mixed Reality (R) Thumbstick Up"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Thumbstick_Down"), TEXT("Mixed Reality (R) Thumbstick Down"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Thumbstick_Left"), TEXT("Mixed Reality (R) Thumbstick Left"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Thumbstick_Right"), TEXT("Mixed Reality (R) Thumbstick Right"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Trackpad_X"), TEXT("Mixed Reality (R) Trackpad X"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Trackpad_Y"), TEXT("Mixed Reality (R) Trackpad Y"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Trackpad_2D"), TEXT("Mixed Reality (R) Trackpad 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Trackpad_Click"), TEXT("Mixed Reality (R) Trackpad Button"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Trackpad_Touch"), TEXT("Mixed Reality (R) Trackpad Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Trackpad_Up"), TEXT("Mixed Reality (R) Trackpad Up"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Trackpad_Down"), TEXT("Mixed Reality (R) Trackpad Down"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Trackpad_Left"), TEXT("Mixed Reality (R) Trackpad Left"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("MixedReality_Right_Trackpad_Right"), TEXT("Mixed Reality (R) Trackpad Right"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("MixedReality")},
		{TEXT("OculusTouch_Left_X_Click"), TEXT("Oculus Touch (L) X Press"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Y_Click"), TEXT("Oculus Touch (L) Y Press"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_X_Touch"), TEXT("Oculus Touch (L) X Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Y_Touch"), TEXT("Oculus Touch (L) Y Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Menu_Click"), TEXT("Oculus Touch (L) Menu"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Grip_Click"), TEXT("Oculus Touch (L) Grip"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Grip_Axis"), TEXT("Oculus Touch (L) Grip Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Trigger_Click"), TEXT("Oculus Touch (L) Trigger"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Trigger_Axis"), TEXT("Oculus Touch (L) Trigger Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Trigger_Touch"), TEXT("Oculus Touch (L) Trigger Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Thumbstick_X"), TEXT("Oculus Touch (L) Thumbstick X-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Thumbstick_Y"), TEXT("Oculus Touch (L) Thumbstick Y-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Thumbstick_2D"), TEXT("Oculus Touch (L) Thumbstick 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Thumbstick_Click"), TEXT("Oculus Touch (L) Thumbstick Button"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Thumbstick_Touch"), TEXT("Oculus Touch (L) Thumbstick Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Thumbstick_Up"), TEXT("Oculus Touch (L) Thumbstick Up"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Thumbstick_Down"), TEXT("Oculus Touch (L) Thumbstick Down"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Thumbstick_Left"), TEXT("Oculus Touch (L) Thumbstick Left"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Left_Thumbstick_Right"), TEXT("Oculus Touch (L) Thumbstick Right"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_A_Click"), TEXT("Oculus Touch (R) A Press"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_B_Click"), TEXT("Oculus Touch (R) B Press"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_A_Touch"), TEXT("Oculus Touch (R) A Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_B_Touch"), TEXT("Oculus Touch (R) B Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Grip_Click"), TEXT("Oculus Touch (R) Grip"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Grip_Axis"), TEXT("Oculus Touch (R) Grip Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Trigger_Click"), TEXT("Oculus Touch (R) Trigger"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Trigger_Axis"), TEXT("Oculus Touch (R) Trigger Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Trigger_Touch"), TEXT("Oculus Touch (R) Trigger Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Thumbstick_X"), TEXT("Oculus Touch (R) Thumbstick X-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Thumbstick_Y"), TEXT("Oculus Touch (R) Thumbstick Y-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Thumbstick_2D"), TEXT("Oculus Touch (R) Thumbstick 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Thumbstick_Click"), TEXT("Oculus Touch (R) Thumbstick Button"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Thumbstick_Touch"), TEXT("Oculus Touch (R) Thumbstick Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Thumbstick_Up"), TEXT("Oculus Touch (R) Thumbstick Up"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Thumbstick_Down"), TEXT("Oculus Touch (R) Thumbstick Down"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Thumbstick_Left"), TEXT("Oculus Touch (R) Thumbstick Left"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("OculusTouch_Right_Thumbstick_Right"), TEXT("Oculus Touch (R) Thumbstick Right"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("OculusTouch")},
		{TEXT("ValveIndex_Left_A_Click"), TEXT("Valve Index (L) A Press"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_B_Click"), TEXT("Valve Index (L) B Press"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_A_Touch"), TEXT("Valve Index (L) A Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_B_Touch"), TEXT("Valve Index (L) B Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Grip_Axis"), TEXT("Valve Index (L) Grip Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Grip_Force"), TEXT("Valve Index (L) Grip Force"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Trigger_Click"), TEXT("Valve Index (L) Trigger"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Trigger_Axis"), TEXT("Valve Index (L) Trigger Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Trigger_Touch"), TEXT("Valve Index (L) Trigger Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Thumbstick_X"), TEXT("Valve Index (L) Thumbstick X-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Thumbstick_Y"), TEXT("Valve Index (L) Thumbstick Y-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Thumbstick_2D"), TEXT("Valve Index (L) Thumbstick 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Thumbstick_Click"), TEXT("Valve Index (L) Thumbstick Button"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Thumbstick_Touch"), TEXT("Valve Index (L) Thumbstick Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Thumbstick_Up"), TEXT("Valve Index (L) Thumbstick Up"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Thumbstick_Down"), TEXT("Valve Index (L) Thumbstick Down"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Thumbstick_Left"), TEXT("Valve Index (L) Thumbstick Left"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Thumbstick_Right"), TEXT("Valve Index (L) Thumbstick Right"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Trackpad_X"), TEXT("Valve Index (L) Trackpad X"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Trackpad_Y"), TEXT("Valve Index (L) Trackpad Y"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Trackpad_2D"), TEXT("Valve Index (L) Trackpad 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Trackpad_Force"), TEXT("Valve Index (L) Trackpad Force"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Trackpad_Touch"), TEXT("Valve Index (L) Trackpad Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Trackpad_Up"), TEXT("Valve Index (L) Trackpad Up"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Trackpad_Down"), TEXT("Valve Index (L) Trackpad Down"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Trackpad_Left"), TEXT("Valve Index (L) Trackpad Left"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Left_Trackpad_Right"), TEXT("Valve Index (L) Trackpad Right"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_A_Click"), TEXT("Valve Index (R) A Press"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_B_Click"), TEXT("Valve Index (R) B Press"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_A_Touch"), TEXT("Valve Index (R) A Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_B_Touch"), TEXT("Valve Index (R) B Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Grip_Axis"), TEXT("Valve Index (R) Grip Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Grip_Force"), TEXT("Valve Index (R) Grip Force"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Trigger_Click"), TEXT("Valve Index (R) Trigger"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Trigger_Axis"), TEXT("Valve Index (R) Trigger Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Trigger_Touch"), TEXT("Valve Index (R) Trigger Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Thumbstick_X"), TEXT("Valve Index (R) Thumbstick X-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Thumbstick_Y"), TEXT("Valve Index (R) Thumbstick Y-Axis"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Thumbstick_2D"), TEXT("Valve Index (R) Thumbstick 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Thumbstick_Click"), TEXT("Valve Index (R) Thumbstick Button"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Thumbstick_Touch"), TEXT("Valve Index (R) Thumbstick Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Thumbstick_Up"), TEXT("Valve Index (R) Thumbstick Up"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Thumbstick_Down"), TEXT("Valve Index (R) Thumbstick Down"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Thumbstick_Left"), TEXT("Valve Index (R) Thumbstick Left"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Thumbstick_Right"), TEXT("Valve Index (R) Thumbstick Right"), nullptr, KeyGamepad | KeyButtonAxis | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Trackpad_X"), TEXT("Valve Index (R) Trackpad X"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Trackpad_Y"), TEXT("Valve Index (R) Trackpad Y"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Trackpad_2D"), TEXT("Valve Index (R) Trackpad 2D-Axis"), nullptr, KeyGamepad | KeyAxis2D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Trackpad_Force"), TEXT("Valve Index (R) Trackpad Force"), nullptr, KeyGamepad | KeyAxis1D | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Trackpad_Touch"), TEXT("Valve Index (R) Trackpad Touch"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Trackpad_Up"), TEXT("Valve Index (R) Trackpad Up"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Trackpad_Down"), TEXT("Valve Index (R) Trackpad Down"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Trackpad_Left"), TEXT("Valve Index (R) Trackpad Left"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
		{TEXT("ValveIndex_Right_Trackpad_Right"), TEXT("Valve Index (R) Trackpad Right"), nullptr, KeyGamepad | KeyNotBlueprintBindable, TEXT("ValveIndex")},
	};

	/** The palette's names of the key groups the engine registers. */
	const TCHAR* const KeyMenuCategoryNames[][2] = {
		{TEXT("Gamepad"), TEXT("Gamepad")},
		{TEXT("Mouse"), TEXT("Mouse")},
		{TEXT("Key"), TEXT("Keyboard")},
		{TEXT("Motion"), TEXT("Motion")},
		{TEXT("Touch"), TEXT("Touch")},
		{TEXT("Gesture"), TEXT("Gesture")},
		{TEXT("Special Gamepad"), TEXT("SpecialGamepad")},
		{TEXT("Steam"), TEXT("Steam")},
		{TEXT("XBoxOne"), TEXT("XBox One")},
		{TEXT("Android"), TEXT("Android")},
		{TEXT("Vive"), TEXT("HTC Vive")},
		{TEXT("MixedReality"), TEXT("Windows Mixed Reality")},
		{TEXT("OculusTouch"), TEXT("Oculus Touch")},
		{TEXT("ValveIndex"), TEXT("Valve Index")},
	};

	/** The details of each key, shared by the keys that have looked them up. */
	const TMap<FName, TSharedPtr<FKeyDetails>>& KeyDetailsByName()
	{
		// A function-local static is built on the first call and only once, even if several
		// threads arrive together. That also lets a global object in another source file query a
		// key during start-up, because the map does not wait for its turn among the globals. It is
		// const, so no entry can be added, moved or removed afterwards.
		static const TMap<FName, TSharedPtr<FKeyDetails>> Details = []()
		{
			TMap<FName, TSharedPtr<FKeyDetails>> ByName;
			// InputKeyTable holds constant data only, so it is ready before any code runs and this
			// loop can read it however early the first call comes.
			for (const FKeyDetails& Entry : InputKeyTable)
			{
				// The row is copied into a shared object, so that many FKeys can point at one set
				// of details and need no copy of their own. Adding a name that is already present
				// replaces its value, so of two rows with the same name the later one would win
				// here, while GetAllKeys would list both. FName ignores case when comparing, so
				// names that differ only in case count as the same.
				ByName.Add(FName(Entry.Name), MakeShared<FKeyDetails>(Entry));
			}
			return ByName;
		}();
		// The map lives until the program shuts down, so callers can hold this reference, or a
		// pointer to a value found in it, without copying.
		return Details;
	}

	// Lets the queries below skip the null check: a key without details has no flags, so the
	// answer is false. It does not look anything up. A caller has to run
	// ConditionalLookupKeyDetails first, or a known key that has not been queried yet would look
	// like an unknown one.
	bool HasAnyKeyFlags(const TSharedPtr<FKeyDetails>& Details, uint32 Flags)
	{
		// The validity test has to stand first, since the short circuit is what keeps a null
		// pointer from being followed.
		return Details.IsValid() && Details->HasAnyFlags(Flags);
	}
}

// Fills KeyDetails from the shared map when it is still empty. It is const because the details are
// only a cache of what KeyName already determines, which lets const queries call it. Each query
// that reads KeyDetails calls this first; a new query has to do the same.
void FKey::ConditionalLookupKeyDetails() const
{
	// Details already held are kept without comparing them with the name, so code that changes
	// KeyName has to reset KeyDetails, as ImportTextItem does. A key named None is skipped, as
	// there is nothing to search for.
	if (!KeyDetails.IsValid() && !KeyName.IsNone())
	{
		// Find returns a pointer into the map, or null if the name has no row. A miss is not
		// remembered, so a key with an unknown name searches again on each query and stays without
		// details.
		if (const TSharedPtr<FKeyDetails>* Found = KeyDetailsByName().Find(KeyName))
		{
			// Shares the map's object and does not copy it. All keys with the same name that have
			// been looked up point at the same details.
			KeyDetails = *Found;
		}
	}
}

// Valid means that the name has a row in the table, not merely that the key has a name. A key
// called "NoSuchKey" keeps its name but is not valid, and neither is one named None.
bool FKey::IsValid() const
{
	ConditionalLookupKeyDetails();
	return KeyDetails.IsValid();
}

// Picks one of three texts. SpaceBar gives "Space Bar" when the long form is asked for and "Space"
// otherwise. Tab has no short form, so it gives "Tab" both times. A name without a row is shown as
// it stands.
FText FKey::GetDisplayName(bool bLongDisplayName) const
{
	ConditionalLookupKeyDetails();
	// Has to come before the lines below, which follow KeyDetails without a further check.
	if (!KeyDetails.IsValid())
	{
		// Showing the raw name keeps a key recognisable in the editor even when the table has no
		// row for it.
		return FText::FromName(KeyName);
	}
	// The short form is used only if the caller did not ask for the long one and the row has it.
	// The pointer counts as true when it is not null.
	const bool bShort = !bLongDisplayName && KeyDetails->ShortDisplayName;
	return FText::FromString(bShort ? KeyDetails->ShortDisplayName : KeyDetails->LongDisplayName);
}

// Follows the row's flag and not the name's prefix: Steam_Back_Left and Android_Back count as
// gamepad keys although their names do not start with "Gamepad".
bool FKey::IsGamepadKey() const
{
	// Has to run before the flag test. On a fresh key KeyDetails is empty, and HasAnyKeyFlags
	// would answer false for a key such as Gamepad_LeftX.
	ConditionalLookupKeyDetails();
	return HasAnyKeyFlags(KeyDetails, KeyGamepad);
}

// True for the mouse axes and the wheel as well as for the buttons, because their rows carry the
// same flag. A caller that wants only real buttons has to rule out IsAnalog too; that drops
// MouseX, but it keeps MouseScrollUp, which is a button axis.
bool FKey::IsMouseButton() const
{
	ConditionalLookupKeyDetails();
	return HasAnyKeyFlags(KeyDetails, KeyMouseButton);
}

// True for Gesture_Pinch, Gesture_Flick and Gesture_Rotate; an unknown key gives false.
bool FKey::IsGesture() const
{
	ConditionalLookupKeyDetails();
	return HasAnyKeyFlags(KeyDetails, KeyGesture);
}

// False for an unknown key as well, so a false answer does not show that the key exists; IsValid
// answers that.
bool FKey::IsDeprecated() const
{
	ConditionalLookupKeyDetails();
	return HasAnyKeyFlags(KeyDetails, KeyDeprecated);
}

// A key has one axis kind; a button axis outranks the others, as the engine reads the flags.
bool FKey::IsAxis1D() const
{
	// Looked up once here, so that both flag tests on the next line see the same details.
	ConditionalLookupKeyDetails();
	// Gamepad_LeftTriggerAxis has the flags 1 + 16 = 17 and passes. Gamepad_LeftTrigger has 1 +
	// 128 = 129, which lacks the axis bit, so it fails. The second test matters for a row that has
	// both bits: it is treated as a button.
	return HasAnyKeyFlags(KeyDetails, KeyAxis1D) && !HasAnyKeyFlags(KeyDetails, KeyButtonAxis);
}

// Accepts a key only if no kind of higher rank claims it; the order is button axis, 1D, 2D, 3D.
// Without this a row with two axis flags would answer yes to two queries, and the axis queries
// would no longer exclude each other.
bool FKey::IsAxis2D() const
{
	ConditionalLookupKeyDetails();
	// Mouse2D has the flags 32 + 4 = 36. The first test finds the 32; the second asks for 128 + 16
	// = 144, and 36 & 144 is 0, so the key is a 2D axis.
	return HasAnyKeyFlags(KeyDetails, KeyAxis2D) && !HasAnyKeyFlags(KeyDetails, KeyButtonAxis | KeyAxis1D);
}

// The lowest rank: any other axis flag on the row makes this false. An axis kind added later would
// need a place in this order and in the exclusion lists of the queries ranked below it.
bool FKey::IsAxis3D() const
{
	ConditionalLookupKeyDetails();
	// Tilt has just the flag 64, so it passes the first test and matches none of the excluded bits
	// 128, 16 and 32.
	return HasAnyKeyFlags(KeyDetails, KeyAxis3D) && !HasAnyKeyFlags(KeyDetails, KeyButtonAxis | KeyAxis1D | KeyAxis2D);
}

// True when the key gives a value of one, two or three numbers instead of being just down or up.
// MouseX and Gravity are analog; MouseScrollUp, Touch1 and the letters are not.
bool FKey::IsAnalog() const
{
	// At most one of these three is true for a given key. No lookup is needed here, since each of
	// them does its own.
	return IsAxis1D() || IsAxis2D() || IsAxis3D();
}

// Needs a known key, unlike a plain negation of the flags: an unknown name gives false and not
// true. L and Gamepad_LeftX can be bound; Vive_Left_Grip_Click cannot.
bool FKey::IsBindableInBlueprints() const
{
	ConditionalLookupKeyDetails();
	// Either flag alone is enough to refuse the key, because HasAnyFlags looks for any of the
	// bits. The check of KeyDetails has to stay in front: HasAnyFlags is called on the pointer
	// directly here.
	return KeyDetails.IsValid() && !KeyDetails->HasAnyFlags(KeyNotBlueprintBindable | KeyDeprecated);
}

// Returns the internal name of the palette group, which GetMenuCategoryDisplayName turns into the
// text to show. The first rule that fits decides: no details, then the group named in the row,
// then the group that follows from the flags.
FName FKey::GetMenuCategory() const
{
	ConditionalLookupKeyDetails();
	if (!KeyDetails.IsValid())
	{
		// A key without a row still gets a group, the same one as ordinary keyboard keys, so
		// callers need not handle an empty name.
		return FName(TEXT("Key"));
	}
	// The row's own group has to be tested before the flags. Steam_Touch_0 carries KeyGamepad but
	// names "Steam"; with the order reversed it would end up under "Gamepad".
	if (KeyDetails->MenuCategory)
	{
		return FName(KeyDetails->MenuCategory);
	}
	// Reached only by rows with a null MenuCategory. Gamepad_LeftX gives "Gamepad", MouseX gives
	// "Mouse" through its KeyMouseButton flag, and L, with no flags, gives "Key".
	return FName(KeyDetails->HasAnyFlags(KeyGamepad) ? TEXT("Gamepad") : KeyDetails->HasAnyFlags(KeyMouseButton) ? TEXT("Mouse") : TEXT("Key"));
}

// Writes just the key's name, without quotes or brackets, which is the form the last branch of
// ImportTextItem reads. The names in the table consist of letters, digits and underscores, so that
// branch takes each of them back whole. The default value is not consulted, so the name is written
// even if it equals the default.
bool FKey::ExportTextItem(FString& ValueStr, const FKey* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	// Appends, because ValueStr may already hold text written for other values. The name is
	// written whether or not the table knows it, so an unknown key keeps its name; an empty key
	// writes "None", which reads back as the empty name.
	ValueStr += KeyName.ToString();
	return true;
}

// Reads a key in one of three forms: (KeyName="SpaceBar"), "SpaceBar" or SpaceBar. On success
// Buffer moves just past the text that was used, so the caller can go on reading there. On failure
// the method returns before it has changed the name, the details or Buffer. The name is not
// checked against the table, so success does not mean that IsValid will be true.
bool FKey::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	// Copies all the remaining text, not just this key's part. Text starts where Buffer points, so
	// an index in Text is also an offset from Buffer, which the final step relies on.
	FString Text(Buffer);
	// Counts the characters that belong to the key, including brackets and quotes. Each branch
	// sets it, and it is applied to Buffer only at the end, so the early returns leave the
	// caller's position alone.
	int32 Length = 0;
	if (Text.StartsWith(TEXT("(")))
	{
		// The struct form: (KeyName="SpaceBar")
		const int32 Close = Text.Find(TEXT(")"));
		// Without a closing bracket there is no way to tell where the value ends, so nothing is
		// consumed.
		if (Close == INDEX_NONE)
		{
			return false;
		}
		// Close is an index, so one is added to count the bracket itself. In (KeyName="SpaceBar")
		// the bracket is at index 19 and Length becomes 20.
		Length = Close + 1;
		// Takes what lies between the brackets: for Close = 19 that is 18 characters from index 1,
		// KeyName="SpaceBar". Trimming allows spaces just inside the brackets. An empty pair gives
		// Close = 1 and an empty string, which the next test rejects.
		FString Inner = Text.Mid(1, Close - 1).TrimStartAndEnd();
		// Tests for the prefix and strips it in one step, leaving only the value. Case does not
		// matter, but the equals sign has to follow the word directly: "KeyName =" with a space
		// fails.
		if (!Inner.RemoveFromStart(TEXT("KeyName="), ESearchCase::IgnoreCase))
		{
			return false;
		}
		// TrimQuotes makes the quotes around the value optional, so KeyName=SpaceBar is read the
		// same way as KeyName="SpaceBar".
		KeyName = FName(*Inner.TrimQuotes());
	}
	else if (Text.StartsWith(TEXT("\"")))
	{
		// The search starts at index 1 because index 0 is the opening quote, which would otherwise
		// be found as its own end.
		const int32 Close = Text.Find(TEXT("\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, 1);
		// An opening quote without a partner is an error; the text is not tried again as a bare
		// name.
		if (Close == INDEX_NONE)
		{
			return false;
		}
		// Counts both quotes: for "SpaceBar" the closing one is at index 9, so Length is 10.
		Length = Close + 1;
		// Close - 1 is the number of characters between the quotes, 8 for "SpaceBar". They are
		// taken as they stand, with no trimming and no handling of escapes, so a quoted name may
		// hold characters at which the bare form would stop. An empty pair of quotes gives the
		// name None.
		KeyName = FName(*Text.Mid(1, Close - 1));
	}
	else
	{
		// A bare name ends at the first character that is not a letter, digit or underscore. In
		// Gamepad_LeftX,Tab the loop stops at the comma with Length 13, leaving the comma for the
		// caller. The length test has to come first, so that Text is not indexed past its end.
		while (Length < Text.Len() && (FChar::IsAlnum(Text[Length]) || Text[Length] == TEXT('_')))
		{
			++Length;
		}
		// If the text is empty or starts with some other character, Length is still 0: the key
		// becomes None, Buffer stays where it is and the method returns true. A caller that reads
		// keys in a loop therefore cannot count on progress from the return value alone.
		KeyName = FName(*Text.Left(Length));
	}
	// The details held so far belong to the old name. Without this reset
	// ConditionalLookupKeyDetails would find them present and keep them, so a key changed from
	// MouseX to L would still report itself as an axis.
	KeyDetails.Reset();
	// The only place where Buffer moves, reached only when one of the three forms has been read.
	Buffer += Length;
	return true;
}

// Gives the keys in table order, which is why it walks the array and not the map from
// KeyDetailsByName. Reordering the rows reorders the result.
void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	// Replaces the contents and does not append, so an array that is used again does not collect
	// the same keys twice.
	OutKeys.Reset();
	for (const FKeyDetails& Details : InputKeyTable)
	{
		// Adds every row without a filter, so the list also has keys that Blueprints cannot bind.
		// A caller that wants only bindable ones has to ask IsBindableInBlueprints for each key.
		OutKeys.Add(FKey(Details.Name));
	}
}

// Turns a group name from GetMenuCategory into the text for the palette: "Key" becomes "Keyboard"
// and "OculusTouch" becomes "Oculus Touch". The two texts are kept apart so that the shown one can
// change without touching the rows of the key table.
FText EKeys::GetMenuCategoryDisplayName(const FName CategoryName)
{
	// Each entry is a pair: the group's internal name at index 0 and the text to show at index 1.
	// The list is short, so a plain search in order is enough; the first match wins.
	for (const auto& Entry : KeyMenuCategoryNames)
	{
		// Compared as names, so upper and lower case make no difference.
		if (CategoryName == FName(Entry[0]))
		{
			return FText::FromString(Entry[1]);
		}
	}
	// A group that is not in the list is shown as "Keyboard", the same text that "Key" gives. This
	// matches GetMenuCategory, which puts keys it does not know in the "Key" group.
	return FText::FromString(TEXT("Keyboard"));
}
