/*
 * Builds at compile time the identifiers with which a record's or an item's identifier can be
 * compared. Each text is packed into 64-bit words, and the group decides which words are filled:
 * record_keys and head_ids set the record word, item_keys the item words, and the rest stay zero.
 * Equality looks at all three words, so a full identifier such as beam_rfc.sigc equals no constant
 * here until head() or itemKeyOnly() has cut it down to one half. All constants share one type, so
 * the compiler accepts an item key where a record key belongs, and the comparison is then just
 * false.
 */
#pragma once

// The fixed record keys, item keys and record-head identifiers by which the catalogue recognises records and
// columns. Names are the keys with doubled underscores made single; item keys that start with underscores
// (the system items, such as "___inr") carry the prefix sys_. Upper-case keys pack as their lower-case forms.

#include "qvx/dbo/item_id.h"

namespace qvx::dbo {

/// Record keys: the record word alone.
namespace record_keys {
// Seven characters leave the lowest byte zero: "lc_ctrl" gives the record word 0x6C635F6374726C00,
// with "l" (0x6C) in the top byte. Both item words are 0, so isHeadId() is true for this and every
// other record key.
inline constexpr strcItemId lc_ctrl = strcItemId::of("lc_ctrl");
// A short key is a key of its own and no prefix pattern: beam is 0x6265616D00000000 and beam_stc
// is 0x6265616D5F737463, so they are unequal. The zero bytes make beam sort first, and in a map
// ordered by identifier all items of beam come before those of beam_stc.
inline constexpr strcItemId beam = strcItemId::of("beam");
inline constexpr strcItemId beam_stc = strcItemId::of("beam_stc");
inline constexpr strcItemId bsct_stc = strcItemId::of("bsct_stc");
inline constexpr strcItemId trus_stc = strcItemId::of("trus_stc");
inline constexpr strcItemId cabl_stc = strcItemId::of("cabl_stc");
inline constexpr strcItemId beam_str = strcItemId::of("beam_str");
inline constexpr strcItemId bsct_str = strcItemId::of("bsct_str");
inline constexpr strcItemId trus_str = strcItemId::of("trus_str");
inline constexpr strcItemId cabl_str = strcItemId::of("cabl_str");
inline constexpr strcItemId beam_rfc = strcItemId::of("beam_rfc");
inline constexpr strcItemId bsct_rfc = strcItemId::of("bsct_rfc");
inline constexpr strcItemId trus_rfc = strcItemId::of("trus_rfc");
inline constexpr strcItemId cabl_rfc = strcItemId::of("cabl_rfc");
inline constexpr strcItemId beam_r_0 = strcItemId::of("beam_r_0");
inline constexpr strcItemId bsct_r_0 = strcItemId::of("bsct_r_0");
inline constexpr strcItemId trus_r_0 = strcItemId::of("trus_r_0");
inline constexpr strcItemId cabl_r_0 = strcItemId::of("cabl_r_0");
inline constexpr strcItemId beam_de0 = strcItemId::of("beam_de0");
inline constexpr strcItemId bsct_de0 = strcItemId::of("bsct_de0");
inline constexpr strcItemId trus_de0 = strcItemId::of("trus_de0");
inline constexpr strcItemId beam_des = strcItemId::of("beam_des");
inline constexpr strcItemId bsct_des = strcItemId::of("bsct_des");
inline constexpr strcItemId trus_des = strcItemId::of("trus_des");
inline constexpr strcItemId node_kih = strcItemId::of("node_kih");
// The capital is folded while packing: "G" (0x47) becomes "g" (0x67), so "gpt_spr" gives the same
// word 0x6770745F73707200, and getRecordName() answers the lower-case form.
inline constexpr strcItemId gpt_spr = strcItemId::of("Gpt_spr");
inline constexpr strcItemId quad_rei = strcItemId::of("quad_rei");
inline constexpr strcItemId quad_nri = strcItemId::of("quad_nri");
inline constexpr strcItemId quad_ric = strcItemId::of("quad_ric");
inline constexpr strcItemId quad_nrc = strcItemId::of("quad_nrc");
inline constexpr strcItemId quad_for = strcItemId::of("quad_for");
inline constexpr strcItemId quad_nfo = strcItemId::of("quad_nfo");
inline constexpr strcItemId quad_rla = strcItemId::of("quad_rla");
inline constexpr strcItemId spri_res = strcItemId::of("spri_res");
// Differs from node_l_v only in the last two bytes, which are zero here. Since whole words are
// compared, a test for this key does not take in node_l_v.
inline constexpr strcItemId node_l = strcItemId::of("node_l");
inline constexpr strcItemId node_l_v = strcItemId::of("node_l_v");
inline constexpr strcItemId sect = strcItemId::of("sect");
// The key has two underscores, the constant's name one. The text "sect_sp" therefore packs to
// another word and does not find this record; take the spelling from the string. The
// single-underscore key sect_spt further down is a different record key too.
inline constexpr strcItemId sect_sp = strcItemId::of("sect__sp");
inline constexpr strcItemId sect_co = strcItemId::of("sect__co");
inline constexpr strcItemId sect_fe = strcItemId::of("sect__fe");
inline constexpr strcItemId sect_pt = strcItemId::of("sect__pt");
inline constexpr strcItemId sect_tp = strcItemId::of("sect__tp");
inline constexpr strcItemId sect_gn = strcItemId::of("sect__gn");
inline constexpr strcItemId sect_fp = strcItemId::of("sect__fp");
// Like sect__pt and sect__sp, this key has a head class that tests words 1 and 2 of a record, yet
// its identifier is found only in this group and has no twin in head_ids.
inline constexpr strcItemId sect_ak = strcItemId::of("sect__ak");
inline constexpr strcItemId sect_ca = strcItemId::of("sect__ca");
inline constexpr strcItemId grp_lc = strcItemId::of("grp_lc");
inline constexpr strcItemId slvl_dat = strcItemId::of("slvl_dat");
inline constexpr strcItemId slvl_res = strcItemId::of("slvl_res");
// Easily confused with slvl_res above: "slvl__rs" has a second underscore where the other has "r",
// so the words differ from the sixth character on. It is this key whose spelling matches the head
// class that completes records to 21 words.
inline constexpr strcItemId slvl_rs = strcItemId::of("slvl__rs");
inline constexpr strcItemId node = strcItemId::of("node");
inline constexpr strcItemId gpt = strcItemId::of("gpt");
inline constexpr strcItemId gln = strcItemId::of("gln");
inline constexpr strcItemId gln_bx = strcItemId::of("gln__bx");
inline constexpr strcItemId axis = strcItemId::of("axis");
inline constexpr strcItemId axis_s = strcItemId::of("axis__s");
inline constexpr strcItemId axis_bx = strcItemId::of("axis__bx");
inline constexpr strcItemId axis_p = strcItemId::of("axis__p");
inline constexpr strcItemId sect_spt = strcItemId::of("sect_spt");
inline constexpr strcItemId sect_ppt = strcItemId::of("sect_ppt");
inline constexpr strcItemId sect_cpl = strcItemId::of("sect_cpl");
inline constexpr strcItemId quad_la = strcItemId::of("quad__la");
// Fills all eight bytes of the record word. Packing stops after eight characters, so a longer text
// such as "grp_lc_01" would lose its last one and equal this key. A new key must differ from the
// others within its first eight characters.
inline constexpr strcItemId grp_lc_0 = strcItemId::of("grp_lc_0");
// Start of a grid of four prefixes (beam, bsct, trus, cabl) by ten two-character endings, each key
// with a double underscore. Identifiers sort by prefix first, so beam__0m is followed by other
// beam keys and not by bsct__0m; the four keys of one ending form no range and have to be tested
// one by one.
inline constexpr strcItemId beam_0m = strcItemId::of("beam__0m");
inline constexpr strcItemId bsct_0m = strcItemId::of("bsct__0m");
inline constexpr strcItemId trus_0m = strcItemId::of("trus__0m");
inline constexpr strcItemId cabl_0m = strcItemId::of("cabl__0m");
inline constexpr strcItemId beam_sm = strcItemId::of("beam__sm");
inline constexpr strcItemId bsct_sm = strcItemId::of("bsct__sm");
inline constexpr strcItemId trus_sm = strcItemId::of("trus__sm");
inline constexpr strcItemId cabl_sm = strcItemId::of("cabl__sm");
inline constexpr strcItemId beam_0p = strcItemId::of("beam__0p");
inline constexpr strcItemId bsct_0p = strcItemId::of("bsct__0p");
inline constexpr strcItemId trus_0p = strcItemId::of("trus__0p");
inline constexpr strcItemId cabl_0p = strcItemId::of("cabl__0p");
inline constexpr strcItemId beam_sp = strcItemId::of("beam__sp");
inline constexpr strcItemId bsct_sp = strcItemId::of("bsct__sp");
inline constexpr strcItemId trus_sp = strcItemId::of("trus__sp");
inline constexpr strcItemId cabl_sp = strcItemId::of("cabl__sp");
inline constexpr strcItemId beam_0c = strcItemId::of("beam__0c");
inline constexpr strcItemId bsct_0c = strcItemId::of("bsct__0c");
inline constexpr strcItemId trus_0c = strcItemId::of("trus__0c");
inline constexpr strcItemId cabl_0c = strcItemId::of("cabl__0c");
inline constexpr strcItemId beam_sc = strcItemId::of("beam__sc");
inline constexpr strcItemId bsct_sc = strcItemId::of("bsct__sc");
inline constexpr strcItemId trus_sc = strcItemId::of("trus__sc");
inline constexpr strcItemId cabl_sc = strcItemId::of("cabl__sc");
inline constexpr strcItemId beam_0t = strcItemId::of("beam__0t");
inline constexpr strcItemId bsct_0t = strcItemId::of("bsct__0t");
inline constexpr strcItemId trus_0t = strcItemId::of("trus__0t");
inline constexpr strcItemId cabl_0t = strcItemId::of("cabl__0t");
// Reads "beam__st", so it is neither beam_stc nor beam_str, although its constant name is the
// beginning of both.
inline constexpr strcItemId beam_st = strcItemId::of("beam__st");
inline constexpr strcItemId bsct_st = strcItemId::of("bsct__st");
inline constexpr strcItemId trus_st = strcItemId::of("trus__st");
inline constexpr strcItemId cabl_st = strcItemId::of("cabl__st");
inline constexpr strcItemId beam_0r = strcItemId::of("beam__0r");
inline constexpr strcItemId bsct_0r = strcItemId::of("bsct__0r");
inline constexpr strcItemId trus_0r = strcItemId::of("trus__0r");
inline constexpr strcItemId cabl_0r = strcItemId::of("cabl__0r");
inline constexpr strcItemId beam_sr = strcItemId::of("beam__sr");
inline constexpr strcItemId bsct_sr = strcItemId::of("bsct__sr");
inline constexpr strcItemId trus_sr = strcItemId::of("trus__sr");
inline constexpr strcItemId cabl_sr = strcItemId::of("cabl__sr");
inline constexpr strcItemId beam_trs = strcItemId::of("beam_trs");
}  // namespace record_keys

/// Item keys: the item words alone.
namespace item_keys {
// The empty first argument leaves the record word 0, and "node" fills itemHigh with
// 0x6E6F646500000000. It is therefore unequal to record_keys::node, which holds the same number in
// recordWord. No key in this group is longer than eight characters, so itemLow is 0 throughout; a
// ninth character would go to its top byte.
inline constexpr strcItemId node = strcItemId::of({}, "node");
inline constexpr strcItemId mnr = strcItemId::of({}, "mnr");
// A key separate from mnr, as the underscores are packed like other characters. An underscore
// (0x5F) is below the lower-case letters (from 0x61), so within one record these keys sort before
// those that start with a letter.
inline constexpr strcItemId sys_mnr = strcItemId::of({}, "__mnr");
inline constexpr strcItemId sigc = strcItemId::of({}, "sigc");
inline constexpr strcItemId sigt = strcItemId::of({}, "sigt");
inline constexpr strcItemId sigo = strcItemId::of({}, "sigo");
inline constexpr strcItemId sigu = strcItemId::of({}, "sigu");
inline constexpr strcItemId dsig = strcItemId::of({}, "dsig");
inline constexpr strcItemId sys_dsig = strcItemId::of({}, "__dsig");
inline constexpr strcItemId sigv = strcItemId::of({}, "sigv");
inline constexpr strcItemId sys_sds = strcItemId::of({}, "__sds");
inline constexpr strcItemId dtau = strcItemId::of({}, "dtau");
inline constexpr strcItemId sys_sdl = strcItemId::of({}, "__sdl");
inline constexpr strcItemId nr = strcItemId::of({}, "nr");
inline constexpr strcItemId nq = strcItemId::of({}, "nq");
// One character is enough for an item key: itemHigh is 0x7800000000000000, which is not zero, so
// isHeadId() is false.
inline constexpr strcItemId x = strcItemId::of({}, "x");
inline constexpr strcItemId vm = strcItemId::of({}, "vm");
inline constexpr strcItemId asum = strcItemId::of({}, "asum");
inline constexpr strcItemId ator = strcItemId::of({}, "ator");
inline constexpr strcItemId asb = strcItemId::of({}, "asb");
inline constexpr strcItemId asbmax = strcItemId::of({}, "asbmax");
inline constexpr strcItemId asbend = strcItemId::of({}, "asbend");
inline constexpr strcItemId asplus = strcItemId::of({}, "asplus");
inline constexpr strcItemId asposs = strcItemId::of({}, "asposs");
inline constexpr strcItemId bmom = strcItemId::of({}, "bmom");
inline constexpr strcItemId sys_vers = strcItemId::of({}, "__vers");
inline constexpr strcItemId asl = strcItemId::of({}, "asl");
inline constexpr strcItemId xyz = strcItemId::of({}, "xyz");
inline constexpr strcItemId tcf = strcItemId::of({}, "tcf");
inline constexpr strcItemId sccomb = strcItemId::of({}, "sccomb");
inline constexpr strcItemId scbn = strcItemId::of({}, "scbn");
inline constexpr strcItemId csigc = strcItemId::of({}, "csigc");
inline constexpr strcItemId csigt = strcItemId::of({}, "csigt");
inline constexpr strcItemId ctau = strcItemId::of({}, "ctau");
inline constexpr strcItemId csgv = strcItemId::of({}, "csgv");
inline constexpr strcItemId csgr = strcItemId::of({}, "csgr");
inline constexpr strcItemId cas = strcItemId::of({}, "cas");
inline constexpr strcItemId casl = strcItemId::of({}, "casl");
inline constexpr strcItemId ccw = strcItemId::of({}, "ccw");
inline constexpr strcItemId csgd = strcItemId::of({}, "csgd");
inline constexpr strcItemId scn = strcItemId::of({}, "scn");
inline constexpr strcItemId scvy = strcItemId::of({}, "scvy");
inline constexpr strcItemId scvz = strcItemId::of({}, "scvz");
inline constexpr strcItemId scmt = strcItemId::of({}, "scmt");
inline constexpr strcItemId scmy = strcItemId::of({}, "scmy");
inline constexpr strcItemId scmz = strcItemId::of({}, "scmz");
inline constexpr strcItemId scmb = strcItemId::of({}, "scmb");
inline constexpr strcItemId sct2 = strcItemId::of({}, "sct2");
inline constexpr strcItemId c2t = strcItemId::of({}, "c2t");
// The trailing underscore belongs to the C++ name alone, because class is a reserved word; the
// packed key is "class".
inline constexpr strcItemId class_ = strcItemId::of({}, "class");
inline constexpr strcItemId ng = strcItemId::of({}, "ng");
inline constexpr strcItemId typ = strcItemId::of({}, "typ");
inline constexpr strcItemId inf = strcItemId::of({}, "inf");
inline constexpr strcItemId faks = strcItemId::of({}, "faks");
inline constexpr strcItemId faka = strcItemId::of({}, "faka");
inline constexpr strcItemId fakt = strcItemId::of({}, "fakt");
inline constexpr strcItemId etot = strcItemId::of({}, "etot");
inline constexpr strcItemId ecom = strcItemId::of({}, "ecom");
inline constexpr strcItemId edev = strcItemId::of({}, "edev");
inline constexpr strcItemId ekin = strcItemId::of({}, "ekin");
inline constexpr strcItemId epot = strcItemId::of({}, "epot");
inline constexpr strcItemId edam = strcItemId::of({}, "edam");
inline constexpr strcItemId h_gw = strcItemId::of({}, "h_gw");
inline constexpr strcItemId num = strcItemId::of({}, "num");
inline constexpr strcItemId sys_kwl = strcItemId::of({}, "__kwl");
// Three underscores, where the other system keys here have two. "__inr" would be a different key.
inline constexpr strcItemId sys_inr = strcItemId::of({}, "___inr");
inline constexpr strcItemId sys_extr = strcItemId::of({}, "__extr");
inline constexpr strcItemId sys_derr = strcItemId::of({}, "__derr");
}  // namespace item_keys

/// Record heads with a class of their own, and the pseudo records of extreme-value items.
namespace head_ids {
// The "!" (0x21) sorts below digits, underscore and letters, so in an ordered map these four
// pseudo records stand before the records whose keys start with a letter. The word
// 0x2161627300000000 is still positive and follows the all-zero identifier.
inline constexpr strcItemId extreme_abs = strcItemId::of("!abs");
inline constexpr strcItemId extreme_max = strcItemId::of("!max");
inline constexpr strcItemId extreme_min = strcItemId::of("!min");
inline constexpr strcItemId extreme_mix = strcItemId::of("!mix");
// Has no counterpart in record_keys, and neither do rset and boun_res below.
inline constexpr strcItemId beam_rf0 = strcItemId::of("BEAM_RF0");
// Matches the head "rset" alone. The heads made for the single result sets are named "rst_" and a
// number, which packs to other words, so a test against this constant does not recognise them.
inline constexpr strcItemId rset = strcItemId::of("RSET");
// Equal in value to record_keys::quad_rei, since "Q" (0x51) is folded to "q" (0x71); the same
// holds for the other keys present in both groups. Either constant gives the same answer in a
// comparison, but the record words of both as case labels of one switch would not compile.
inline constexpr strcItemId quad_rei = strcItemId::of("QUAD_REI");
inline constexpr strcItemId quad_nri = strcItemId::of("QUAD_NRI");
inline constexpr strcItemId spri_res = strcItemId::of("SPRI_RES");
inline constexpr strcItemId beam_rfc = strcItemId::of("BEAM_RFC");
inline constexpr strcItemId bsct_rfc = strcItemId::of("BSCT_RFC");
inline constexpr strcItemId trus_rfc = strcItemId::of("TRUS_RFC");
inline constexpr strcItemId cabl_rfc = strcItemId::of("CABL_RFC");
inline constexpr strcItemId beam_stc = strcItemId::of("BEAM_STC");
inline constexpr strcItemId bsct_stc = strcItemId::of("BSCT_STC");
inline constexpr strcItemId trus_stc = strcItemId::of("TRUS_STC");
inline constexpr strcItemId cabl_stc = strcItemId::of("CABL_STC");
inline constexpr strcItemId beam_str = strcItemId::of("BEAM_STR");
inline constexpr strcItemId bsct_str = strcItemId::of("BSCT_STR");
inline constexpr strcItemId trus_str = strcItemId::of("TRUS_STR");
inline constexpr strcItemId cabl_str = strcItemId::of("CABL_STR");
inline constexpr strcItemId boun_res = strcItemId::of("BOUN_RES");
inline constexpr strcItemId beam_de0 = strcItemId::of("BEAM_DE0");
inline constexpr strcItemId bsct_de0 = strcItemId::of("BSCT_DE0");
inline constexpr strcItemId trus_de0 = strcItemId::of("TRUS_DE0");
inline constexpr strcItemId beam_des = strcItemId::of("BEAM_DES");
inline constexpr strcItemId bsct_des = strcItemId::of("BSCT_DES");
inline constexpr strcItemId trus_des = strcItemId::of("TRUS_DES");
}  // namespace head_ids

}  // namespace qvx::dbo
