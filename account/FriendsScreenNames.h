/*
 * Holds the lookup strings for the friends screen's objects, so that code which finds a widget and
 * code which names it share one spelling. Slashes separate the levels of the object tree, and the
 * blocks start from different parents, so a string works only from the parent it was written for.
 * Some paths repeat a segment of another constant instead of being built from it, so renaming one
 * object can mean changing several lines.
 */
#pragma once
// Names of the friends screen's objects, under "FriendsListPanel" on the main menu's canvas.
namespace game::friends_names
{
inline constexpr const char* SCREEN = "FriendsListPanel";
inline constexpr const char* LIST_PANEL = "FriendsListBackground";
// LIST_PANEL's value is the first segment here and in EMPTY_TEXT; the three have to change
// together.
inline constexpr const char* LIST_VIEW = "FriendsListBackground/Body/Scroll View/Viewport/Content";
inline constexpr const char* EMPTY_TEXT = "FriendsListBackground/Body/EmptyText";
// Reaches the same object as EMPTY_TEXT, with the first segment dropped because the search starts
// one level lower.
inline constexpr const char* EMPTY_TEXT_IN_LIST = "Body/EmptyText"; // under the list panel
inline constexpr const char* TABS = "Header/Pages";
// The order follows the numbers of SwitchFriendsCategory, which count from 1: category 2 is the
// entry at index 1, "Online".
inline constexpr const char* TAB_NAMES[] = {"All", "Online", "Search"};
inline constexpr const char* CLOSE = "Header/CloseButton";
inline constexpr const char* SEARCH_PANEL = "Body/SearchBody";
inline constexpr const char* RESULT_PANEL = "Body/SearchResult";
inline constexpr const char* SEARCH_FIELD = "InputField";
inline constexpr const char* SEARCH_NAME_BUTTON = "Line/GoToInputField";
inline constexpr const char* SEARCH_BUTTON = "Line/Search";
inline constexpr const char* SEARCH_CANCEL = "Line/Cancel";
inline constexpr const char* RESULT_TEXT = "Image/ResultText";
inline constexpr const char* SEND_INVITE = "Image/Line/SendInvite";
inline constexpr const char* CANCEL_INVITE = "Image/Line/CancelInvite";
inline constexpr const char* FRIEND_CARD = "Image/FriendCard";

inline constexpr const char* FRIEND_PREFIX = "Friend_";
inline constexpr const char* FRIEND_BUTTON = "FriendButton";
inline constexpr const char* FRIEND_AVATAR = "FriendButton/Avatar";
inline constexpr const char* FRIEND_STATUS = "FriendStatus";

inline constexpr const char* CARD = "FriendPanel";
inline constexpr const char* CARD_NAME = "Top/PirateName";
inline constexpr const char* CARD_AVATAR = "Top/PirateImg";
inline constexpr const char* CARD_LEVEL = "Top/LevelUp/Text";
inline constexpr const char* CARD_XP = "Top/XPSlider";
inline constexpr const char* CARD_XP_TEXT = "Top/XPSlider/Experience";
inline constexpr const char* CARD_JOIN = "Top/FriendJoin";
inline constexpr const char* CARD_JOIN_IMAGE = "Top/FriendJoin/Image";
inline constexpr const char* CARD_MESSAGE = "Top/FriendMessage";
inline constexpr const char* CARD_DELETE = "Top/FriendDelete";
inline constexpr const char* CARD_BACK = "Top/Back";
inline constexpr const char* CARD_COLUMN1 = "Bottom/Column1";
inline constexpr const char* CARD_COLUMN2 = "Bottom/Column2";

inline constexpr const char* JOIN_PANEL = "JoinFriend";
inline constexpr const char* CHAT_PANEL = "MessageFriend";
inline constexpr const char* DELETE_PANEL = "DeleteFriend";
inline constexpr const char* PANEL_TEXT = "Background/Text";
inline constexpr const char* PANEL_YES = "Background/Yes";
inline constexpr const char* PANEL_NO = "Background/No";
// Same value as SEARCH_FIELD: only the panel from which the search starts tells the two fields
// apart.
inline constexpr const char* CHAT_FIELD = "InputField";
inline constexpr const char* CHAT_SEND = "Send";
inline constexpr const char* CHAT_CANCEL = "Cancel";
} // namespace game::friends_names
