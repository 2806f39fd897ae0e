/*
 * Finds other clients' windows that belong to given owner windows, and asks a window to close,
 * over xcb. Each public call opens its own connection to the display and closes it on return, so
 * nothing is kept between calls. The search reads two levels of the window tree, collects the
 * viewable windows that declare an owner, then follows those links outwards from the given owners.
 * Without a reachable display both calls give up quietly, with an empty list or false.
 */
#include "Plateforme/FenetresX11.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb allocates its replies with malloc and leaves them to the caller, so they go back through
// free, not delete.
struct TLibererXcb {
  void operator()(void* APointeur) const { std::free(APointeur); }
};
template <class T>
using TReponseXcb = std::unique_ptr<T, TLibererXcb>;

struct TFermerConnexionXcb {
  void operator()(xcb_connection_t* AConnexion) const { xcb_disconnect(AConnexion); }
};
using TConnexionXcb = std::unique_ptr<xcb_connection_t, TFermerConnexionXcb>;

TConnexionXcb ConnexionX11(xcb_window_t& ARacine) {
  if (!std::getenv("DISPLAY")) return nullptr;
  int ecran = 0;
  TConnexionXcb connexion(xcb_connect(nullptr, &ecran));
  // A failed xcb_connect still hands back a connection object, in an error state, which has to be
  // disconnected like a good one.
  if (!connexion || xcb_connection_has_error(connexion.get())) return nullptr;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connexion.get()));
  // With DISPLAY at ":0.1" ecran is 1, so one step reaches the second screen and its root.
  for (int i = 0; i < ecran && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) return nullptr;
  ARacine = it.data->root;
  return connexion;
}

xcb_atom_t AtomeX11(xcb_connection_t* AConnexion, const char* ANom) {
  const TReponseXcb<xcb_intern_atom_reply_t> reponse(xcb_intern_atom_reply(
      AConnexion, xcb_intern_atom(AConnexion, 0, static_cast<uint16_t>(std::strlen(ANom)), ANom), nullptr));
  return reponse ? reponse->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

QList<xcb_window_t> EnfantsX11(xcb_connection_t* AConnexion, xcb_window_t AFenetre) {
  QList<xcb_window_t> enfants;
  const TReponseXcb<xcb_query_tree_reply_t> arbre(
      xcb_query_tree_reply(AConnexion, xcb_query_tree(AConnexion, AFenetre), nullptr));
  if (!arbre) return enfants;
  const xcb_window_t* liste = xcb_query_tree_children(arbre.get());
  for (int i = 0; i < xcb_query_tree_children_length(arbre.get()); ++i) enfants << liste[i];
  return enfants;
}

bool VisibleX11(xcb_connection_t* AConnexion, xcb_window_t AFenetre) {
  const TReponseXcb<xcb_get_window_attributes_reply_t> attributs(
      xcb_get_window_attributes_reply(AConnexion, xcb_get_window_attributes(AConnexion, AFenetre), nullptr));
  // Viewable means mapped with every ancestor mapped too, so a window inside an unmapped frame is
  // left out.
  return attributs && attributs->map_state == XCB_MAP_STATE_VIEWABLE;
}

xcb_window_t TransitoirePourX11(xcb_connection_t* AConnexion, xcb_window_t AFenetre) {
  const TReponseXcb<xcb_get_property_reply_t> propriete(xcb_get_property_reply(
      AConnexion, xcb_get_property(AConnexion, 0, AFenetre, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr));
  // The length is in bytes: a window without the property answers type none and length 0, and a
  // window number takes 4.
  if (!propriete || propriete->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(propriete.get()) < 4)
    return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(propriete.get()));
}

}  // namespace

QList<TFenetreX11> FenetresTransitoiresX11(const QList<TFenetreX11>& AProprietaires, const QList<TFenetreX11>& AExclues) {
  QList<TFenetreX11> trouvees;
  xcb_window_t racine = XCB_WINDOW_NONE;
  const TConnexionXcb connexion = ConnexionX11(racine);
  if (!connexion) return trouvees;
  // The clients' windows: the root's children and, under a reparenting window manager, its frames' children.
  QList<QPair<xcb_window_t, xcb_window_t>> candidates;
  for (const xcb_window_t fenetre : EnfantsX11(connexion.get(), racine)) {
    QList<xcb_window_t> niveau{fenetre};
    niveau << EnfantsX11(connexion.get(), fenetre);
    for (const xcb_window_t client : niveau) {
      if (AExclues.contains(client) || AProprietaires.contains(client)) continue;
      const xcb_window_t proprietaire = TransitoirePourX11(connexion.get(), client);
      if (proprietaire != XCB_WINDOW_NONE && VisibleX11(connexion.get(), client)) candidates.append({client, proprietaire});
    }
  }
  // Owned through a chain: repeated until a pass adds nothing.
  QList<TFenetreX11> connues = AProprietaires;
  // If C is transient for B and B for A, with C listed before B, the first pass adds B, the second
  // C and the third nothing. A window enters connues once, so a cycle of owners ends too.
  for (bool ajout = true; ajout;) {
    ajout = false;
    for (const auto& [client, proprietaire] : candidates) {
      if (connues.contains(client) || !connues.contains(proprietaire)) continue;
      connues << client;
      trouvees << client;
      ajout = true;
    }
  }
  return trouvees;
}

bool DemanderFermetureX11(TFenetreX11 AFenetre) {
  xcb_window_t racine = XCB_WINDOW_NONE;
  const TConnexionXcb connexion = ConnexionX11(racine);
  if (!connexion) return false;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = AFenetre;
  message.type = AtomeX11(connexion.get(), "WM_PROTOCOLS");
  message.data.data32[0] = AtomeX11(connexion.get(), "WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events it selected.
  xcb_send_event(connexion.get(), 0, AFenetre, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  // A round trip: the server has handled the request before this connection closes, which could drop it.
  const TReponseXcb<xcb_get_input_focus_reply_t> focus(
      xcb_get_input_focus_reply(connexion.get(), xcb_get_input_focus(connexion.get()), nullptr));
  return focus != nullptr;
}
