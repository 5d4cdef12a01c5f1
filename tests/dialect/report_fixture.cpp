/*
 * Holds a script that builds and fills a small database, and a hand-written query that reads it.
 * The script must run first, on a connection where dorvel_fis, dorvel_ven, dorvel_mat and
 * dorvel_pcp exist as schemas, since SQLite resolves such prefixes to attached databases. The two
 * are tied by ids: the query starts at lote_entrada and reaches the manifest through
 * item_pedido_lote, item_pedido, pedido and romaneio. A changed id, date or weight in the script
 * can therefore move groups and totals in the query's result.
 */
#include "report_fixture.h"

namespace dialect_test {

// Returns a string literal, so the pointer stays valid for the whole run and the caller must not
// free it. The script uses plain CREATE TABLE and fixed primary keys, so it can run only once per
// database; a second run fails at the first table. Dates are text with the year first, and
// romaneio.data also carries a time, so comparing them as text follows the calendar. A new date in
// day-first form would break that order.
const char* reportFixtureSql() {
    // Lot n is tied to item_pedido_lote n for all thirteen lots, so one lot never multiplies rows
    // in the joins. Lots 5, 6, 7, 9 and 13 have no id_rastreio_origem and are the untraced ones.
    // Their SIF comes out as follows: lot 5 has 6666 from its table item, although its own
    // codigo_sif is 8888; lot 6 falls back to 8888, because item 301 has none; lot 7 has no table
    // item and uses 9999; lot 9 gets 5555; lot 13 finds neither and stays null. Keep these pairs
    // when adding rows.
    return R"SQL(
CREATE TABLE dorvel_fis.empresa (codigo_empresa INTEGER PRIMARY KEY, razao_social TEXT, logotipo BLOB);
CREATE TABLE dorvel_ven.produto (sequencial_produto INTEGER PRIMARY KEY, codigo_produto INTEGER, descricao TEXT,
                                 especie_volume TEXT);
CREATE TABLE dorvel_mat.fornecedor (id_entidade INTEGER PRIMARY KEY, sif INTEGER);
CREATE TABLE dorvel_ven.recepcao_produto (id_recepcao_produto INTEGER PRIMARY KEY, id_entidade INTEGER,
                                          tipo_certificado TEXT, certificado_sanitario TEXT,
                                          utiliza_rastreabilidade_abate INTEGER);
CREATE TABLE dorvel_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado INTEGER PRIMARY KEY,
                                                 id_recepcao_produto INTEGER, sequencial_produto INTEGER,
                                                 sif INTEGER, tipo TEXT, documento TEXT, data_producao TEXT);
CREATE TABLE dorvel_pcp.item_tabela_pcp (id_item_tabela_pcp INTEGER PRIMARY KEY, sif INTEGER);
CREATE TABLE dorvel_ven.romaneio (sequencial_romaneio INTEGER PRIMARY KEY, lacre_inspecao TEXT,
                                  codigo_empresa INTEGER, data TEXT, data_saida TEXT, situacao TEXT);
CREATE TABLE dorvel_ven.pedido (sequencial_pedido INTEGER PRIMARY KEY, sequencial_romaneio INTEGER,
                                data_faturamento TEXT, codigo_empresa INTEGER);
CREATE TABLE dorvel_ven.item_pedido (sequencial_item_pedido INTEGER PRIMARY KEY, sequencial_pedido INTEGER);
CREATE TABLE dorvel_ven.item_pedido_lote (id_item_pedido_lote INTEGER PRIMARY KEY, sequencial_item_pedido INTEGER,
                                          peso REAL);
CREATE TABLE dorvel_pcp.lote_entrada (id_lote INTEGER PRIMARY KEY, id_rastreio_origem INTEGER,
                                      id_item_tabela_pcp INTEGER, id_item_pedido_lote INTEGER,
                                      sequencial_produto INTEGER, data_impressa TEXT, peso REAL,
                                      codigo_sif INTEGER, id_recepcao_origem INTEGER);

INSERT INTO dorvel_fis.empresa VALUES (1, 'Frigorífico Alfa', NULL), (2, 'Beta Carnes', NULL);
INSERT INTO dorvel_ven.produto VALUES
  (10, 1001, 'Picanha bovina', 'CX'), (11, 1002, 'Alcatra', 'CX'), (12, 1003, 'Costela suína', 'CX');
INSERT INTO dorvel_mat.fornecedor VALUES (500, 1234), (502, 777);
INSERT INTO dorvel_ven.recepcao_produto VALUES
  (100, 500, 'GTA', 'CERT-1', 1),
  (101, 999, 'CSN', 'CERT-2', 1),
  (102, 502, 'GTA', 'CERT-3', 0);
INSERT INTO dorvel_pcp.recepcao_item_rastreado VALUES
  (200, 100, 10, NULL, NULL, 'DOC-A', NULL),
  (201, 100, 11, 4321, 'GTA-X', NULL, '2026-11-20'),
  (202, 101, 10, NULL, 'CSN', 'DOC-C', '2026-11-25'),
  (203, 102, 10, 3333, 'GTA', 'DOC-D', '2026-11-21'),
  (204, 100, 10, 2468, 'GTA', 'DOC-E', '2026-11-17');
INSERT INTO dorvel_pcp.item_tabela_pcp VALUES (300, 5555), (301, NULL), (302, 6666);
INSERT INTO dorvel_ven.romaneio VALUES
  (7001, 'L-01', 1, '2026-12-05 08:30:00', '2026-12-05', 'A'),
  (7002, 'L-02', 1, '2026-12-20 17:10:00', '2026-12-21', 'A'),
  (7003, 'L-03', 2, '2026-12-10 09:00:00', '2026-12-10', 'A');
INSERT INTO dorvel_ven.pedido VALUES
  (8001, 7001, '2026-12-05', 1), (8002, 7002, '2026-12-20', 1), (8003, 7002, '2027-01-03', 1),
  (8004, 7003, '2026-12-10', 2), (8005, 7001, '2026-12-01', 1);
INSERT INTO dorvel_ven.item_pedido VALUES (9001, 8001), (9002, 8002), (9003, 8003), (9004, 8004), (9005, 8005);
INSERT INTO dorvel_ven.item_pedido_lote VALUES
  (1, 9001, 20.5), (2, 9001, NULL), (3, 9001, 14.75), (4, 9001, 21.5), (5, 9001, 9.5), (6, 9001, 10.5),
  (7, 9005, 11.75), (8, 9002, 19.0), (9, 9003, 12.5), (10, 9004, 18.25), (11, 9002, 16.0), (12, 9001, 20.25),
  (13, 9005, 8.5);
INSERT INTO dorvel_pcp.lote_entrada VALUES
  (1,  200,  300, 1,  10, '2026-11-18', 21.0,  NULL, NULL),
  (2,  200,  300, 2,  10, '2026-11-18', 19.5,  NULL, NULL),
  (3,  201,  301, 3,  11, '2026-11-19', 15.0,  NULL, NULL),
  (4,  202,  300, 4,  10, '2026-11-26', 22.0,  NULL, NULL),
  (5,  NULL, 302, 5,  12, '2026-11-30', 10.0,  8888, 102),
  (6,  NULL, 301, 6,  12, '2026-11-29', 11.0,  8888, NULL),
  (7,  NULL, NULL, 7, 10, '2026-11-28', 12.0,  9999, 100),
  (8,  200,  300, 8,  10, '2026-12-15', 20.0,  NULL, NULL),
  (9,  NULL, 300, 9,  11, '2026-12-28', 13.0,  NULL, NULL),
  (10, 200,  300, 10, 10, '2026-11-18', 18.5,  NULL, NULL),
  (11, 203,  300, 11, 10, '2026-11-22', 16.5,  NULL, NULL),
  (12, 200,  300, 12, 10, '2026-11-18', 20.5,  NULL, NULL),
  (13, NULL, NULL, 13, 11, '2026-11-27', 9.0,  NULL, 101);
)SQL";
}

// filters is pasted in as raw SQL behind a complete condition, so it must be empty or begin with
// "and". It lands in both branches and may use only aliases known to both: l, it, pr, ipl, i, p
// and ro. The aliases r, ri and f exist only in the first branch, rc and rr only in the second.
// For example, " and p.data_faturamento <= '2026-12-31'" drops order 8003, and with it lot 9. The
// parameter ?1 occurs in both branches but takes a single bound value.
std::string handWrittenReportQuery(const std::string& filters) {
    // The branches cannot overlap: the first joins on id_rastreio_origem, the second requires it
    // to be null. Lots 1, 2 and 12 form one group of manifest 7001: produzido is 21 + 19.5 + 20.5
    // = 61, expedido 20.5 + 0 + 20.25 = 40.75, saldo 20.25. The inner coalesce matters for lot 2,
    // whose order weight is null; without it the difference would be null and sum would skip its
    // 19.5. The window functions run after the outer grouping, so for product 1001 in 7001 they
    // span both branches, from 2026-11-18 to 2026-11-28.
    return R"SQL(
select tmp.sequencial_romaneio, tmp.lacre_inspecao, tmp.codigo_produto, tmp.descricao,
       sum(tmp.quantidade_caixa) as quantidade_caixa, tmp.sif, tmp.id_recepcao_produto,
       tmp.id_recepcao_item_rastreado, tmp.tipo_certificado, tmp.certificado_sanitario, tmp.data_producao,
       min(tmp.data_producao) over (partition by tmp.sequencial_romaneio, tmp.codigo_produto) as dt_producao_min,
       max(tmp.data_producao) over (partition by tmp.sequencial_romaneio, tmp.codigo_produto) as dt_producao_max,
       sum(tmp.produzido) as produzido, sum(tmp.expedido) as expedido, sum(tmp.saldo) as saldo
from (
  select ro.sequencial_romaneio, ro.lacre_inspecao, pr.codigo_produto, pr.descricao,
         count(*) as quantidade_caixa,
         cast(coalesce(ri.sif, f.sif) as text) as sif,
         r.id_recepcao_produto, ri.id_recepcao_item_rastreado,
         coalesce(ri.tipo, r.tipo_certificado) as tipo_certificado,
         coalesce(ri.documento, r.certificado_sanitario) as certificado_sanitario,
         strftime('%Y-%m-%d', coalesce(ri.data_producao, l.data_impressa)) as data_producao,
         coalesce(sum(l.peso), 0) as produzido,
         coalesce(sum(ipl.peso), 0) as expedido,
         coalesce(sum(l.peso - coalesce(ipl.peso, 0)), 0) as saldo
  from dorvel_pcp.lote_entrada l
  join dorvel_pcp.recepcao_item_rastreado ri on ri.id_recepcao_item_rastreado = l.id_rastreio_origem
  join dorvel_ven.recepcao_produto r on r.id_recepcao_produto = ri.id_recepcao_produto
  left join dorvel_mat.fornecedor f on f.id_entidade = r.id_entidade
  join dorvel_pcp.item_tabela_pcp it on it.id_item_tabela_pcp = l.id_item_tabela_pcp
  join dorvel_ven.produto pr on pr.sequencial_produto = l.sequencial_produto
  join dorvel_ven.item_pedido_lote ipl on ipl.id_item_pedido_lote = l.id_item_pedido_lote
  join dorvel_ven.item_pedido i on i.sequencial_item_pedido = ipl.sequencial_item_pedido
  join dorvel_ven.pedido p on p.sequencial_pedido = i.sequencial_pedido
  join dorvel_ven.romaneio ro on ro.sequencial_romaneio = p.sequencial_romaneio
  where p.codigo_empresa = ?1 and r.utiliza_rastreabilidade_abate = 1 )SQL" +
           filters + R"SQL(
  group by ro.sequencial_romaneio, ro.lacre_inspecao, pr.codigo_produto, pr.descricao, pr.especie_volume,
           coalesce(ri.sif, f.sif), r.id_recepcao_produto, ri.id_recepcao_item_rastreado,
           r.tipo_certificado, r.certificado_sanitario, coalesce(ri.data_producao, l.data_impressa),
           ri.tipo, ri.documento
  union all
  select ro.sequencial_romaneio, ro.lacre_inspecao, pr.codigo_produto, pr.descricao,
         count(*),
         cast(case when it.sif is null then l.codigo_sif else it.sif end as text),
         rc.id_recepcao_produto, rr.id_recepcao_item_rastreado,
         rc.tipo_certificado, rc.certificado_sanitario,
         l.data_impressa,
         coalesce(sum(l.peso), 0), coalesce(sum(ipl.peso), 0), coalesce(sum(l.peso - coalesce(ipl.peso, 0)), 0)
  from dorvel_pcp.lote_entrada l
  join dorvel_ven.produto pr on pr.sequencial_produto = l.sequencial_produto
  left join dorvel_pcp.item_tabela_pcp it on it.id_item_tabela_pcp = l.id_item_tabela_pcp
  left join dorvel_ven.recepcao_produto rc on rc.id_recepcao_produto = l.id_recepcao_origem
  left join dorvel_pcp.recepcao_item_rastreado rr
         on rr.id_recepcao_item_rastreado = (select min(x.id_recepcao_item_rastreado)
                                               from dorvel_pcp.recepcao_item_rastreado x
                                              where x.id_recepcao_produto = rc.id_recepcao_produto
                                                and x.sequencial_produto = pr.sequencial_produto)
  join dorvel_ven.item_pedido_lote ipl on ipl.id_item_pedido_lote = l.id_item_pedido_lote
  join dorvel_ven.item_pedido i on i.sequencial_item_pedido = ipl.sequencial_item_pedido
  join dorvel_ven.pedido p on p.sequencial_pedido = i.sequencial_pedido
  join dorvel_ven.romaneio ro on ro.sequencial_romaneio = p.sequencial_romaneio
  where l.id_rastreio_origem is null and p.codigo_empresa = ?1 )SQL" +
           filters + R"SQL(
  group by ro.sequencial_romaneio, ro.lacre_inspecao, pr.codigo_produto, pr.descricao, pr.especie_volume,
           it.sif, l.codigo_sif, l.data_impressa, rc.tipo_certificado, rc.certificado_sanitario,
           rc.id_recepcao_produto, rr.id_recepcao_item_rastreado
) tmp
group by tmp.sequencial_romaneio, tmp.lacre_inspecao, tmp.codigo_produto, tmp.descricao, tmp.sif,
         tmp.id_recepcao_produto, tmp.id_recepcao_item_rastreado, tmp.tipo_certificado,
         tmp.certificado_sanitario, tmp.data_producao
order by tmp.sequencial_romaneio, tmp.lacre_inspecao, tmp.codigo_produto, tmp.data_producao, tmp.descricao,
         tmp.sif, tmp.id_recepcao_produto, tmp.tipo_certificado, tmp.certificado_sanitario
)SQL";
}

}  // namespace dialect_test
