/*
 * Gives the lookup paths that MailsController passes to FindChild, so renaming or moving an object
 * in the scene means changing its path here. A slash steps down to a child, and each path starts
 * from a different parent: the mails panel, the list background, one row, the message panel or one
 * message content.
 */
#pragma once
// Names of the mails screen's objects, under "MailsPanel" on the main menu's canvas.
namespace game::mails_names
{
inline constexpr const char* MAILS_PANEL = "MailsPanel";
inline constexpr const char* MAILS_BACKGROUND = "MailsBackground";
inline constexpr const char* EMPTY_TEXT = "Body/EmptyMailsText";
// The children under this path become the mail rows in their order, whatever their names.
inline constexpr const char* ROWS = "Body/Rows";
inline constexpr const char* ROW_PREFIX = "Mail"; // Mail1 .. Mail7
inline constexpr const char* PAGES = "Header/Pages";
// Joined to PAGES with the 1-based page number, so page 2 is looked up as "Header/Pages/Page2".
inline constexpr const char* PAGE_PREFIX = "Page"; // Page1 ..
inline constexpr const char* PREVIOUS_PAGE = "Header/PreviousPage";
inline constexpr const char* NEXT_PAGE = "Header/NextPage";
inline constexpr const char* CLOSE_MAILS = "Header/CloseButton";
// Holds one image for each mail type, named as in TYPE_NAMES; the others are disabled when a row
// is filled.
inline constexpr const char* ROW_TYPE = "MailType";
inline constexpr const char* ROW_STATE = "MailState";
inline constexpr const char* ROW_READ = "MailRead";
inline constexpr const char* ROW_UNREAD = "MailUnread";
inline constexpr const char* ROW_BUTTON = "MailButton";
inline constexpr const char* ROW_DELETE = "DeleteButton";

inline constexpr const char* MESSAGE_PANEL = "MessagePanel";
inline constexpr const char* MESSAGE_ICON = "MailBackground/Header/IconMessage";
inline constexpr const char* MESSAGE_SENDER = "MailBackground/Header/Sender";
// Its children are the message contents. Each is matched by name with TYPE_NAMES, and one path in
// the controller also spells out "FriendMessage" below it.
inline constexpr const char* MESSAGE_TYPES = "MailBackground/Body/MessageType";
inline constexpr const char* MESSAGE_CLOSE = "MailBackground/CloseButton";
inline constexpr const char* MAIL_TEXT = "MailText";
inline constexpr const char* ANSWER_FRIEND_BUTTON = "AnswerFriendButton";
inline constexpr const char* ACCEPT_BUTTON = "AcceptButton";
inline constexpr const char* REJECT_BUTTON = "RejectButton";
// Looked up inside the content of a ship mail, not from the message panel.
inline constexpr const char* BOAT_NAME = "Boat/BoatName";
inline constexpr const char* BOAT_IMAGE = "Boat/BoatImage";
inline constexpr const char* BOAT_TEXT = "BoatText";
inline constexpr const char* SHIPS_SHOP_BUTTON = "Ship/ShipsShopButton";
inline constexpr const char* LAIR_BUTTON = "LairButton";
inline constexpr const char* ITEMS_SHOP_BUTTON = "ItemsShopButton";
inline constexpr const char* LOBBY_BUTTON = "LobbyButton";

inline constexpr const char* ANSWER_PANEL = "AnswerFriend";
inline constexpr const char* ANSWER_INPUT = "InputField";
inline constexpr const char* ANSWER_SEND = "Send";
inline constexpr const char* ANSWER_CANCEL = "Cancel";

inline constexpr const char* DELETE_PANEL = "DeleteMessage";
inline constexpr const char* DELETE_YES = "Background/Yes";
inline constexpr const char* DELETE_NO = "Background/No";

// The content objects and icons are named after the mail types, in their order.
inline constexpr const char* TYPE_NAMES[] = {"Welcome", "Results",       "Gift",          "LevelUp", "Ticket",
                                             "Event",   "NewShipInLair", "FriendRequest", "System",  "FriendMessage"};
} // namespace game::mails_names
