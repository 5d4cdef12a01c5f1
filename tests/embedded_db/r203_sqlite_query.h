/*
 * Builds the text of a report that divides shipped lots into two disjoint branches, by whether the
 * lot has a traced origin, and then merges and sorts their rows. The caller picks one of the
 * filter conditions, which goes into both branches, and binds its parameters together with
 * :codigo_empresa. The separate search lists open manifests of a company by departure date, and a
 * number from it can serve as :romaneio in the manifest filter.
 */
#pragma once
// The loading-traceability (R203) report query in SQLite's dialect, as the
// module's Oracle text reads once adapted: NVL -> coalesce, DECODE(x, null, a, x)
// -> coalesce(x, a), TO_CHAR(number) -> cast as text, the (+) outer join as a
// LEFT JOIN. The tests and the benchmark run it on demo databases to check
// that the schema answers it and that its indexes serve it.

#include <string>

namespace dorvel::embedded::r203_sql {

// Relies on the alias ro, which both branches give to the manifest table; renaming it in either
// one breaks the query.
inline constexpr const char* kManifestFilter = "ro.sequencial_romaneio = :romaneio";
// Both ends are included, and the values compare as text, so they must be bound in the stored
// form, such as '2026-06-30'. An order without a billing date never matches, because BETWEEN on
// NULL is not true.
inline constexpr const char* kPeriodFilter = "p.data_faturamento between :data_inicial and :data_final";

// The filter is inserted as SQL, not bound, so it must be a condition on aliases known to both
// branches, with its values left as named parameters. An empty filter would leave two ANDs in a
// row and a syntax error. A name used in both branches is still one parameter in SQLite and is
// bound once.
inline std::string r203Query(const std::string& filter)
{
    // Traced lots: the join on id_rastreio_origem drops lots without one. Values missing on the
    // traced item fall back to the reception, the supplier or the lot's printed date, and the left
    // join keeps lots whose supplier is not found. Lots of 20.5 and 19.5 shipped as 20 and 19.5
    // give produzido 40, expedido 39.5 and saldo 0.5.
    const std::string branchOne = R"SQL(
      select ro.sequencial_romaneio, ro.lacre_inspecao, pr.codigo_produto, pr.descricao,
             count(1) quantidade_caixa,
             cast(coalesce(ri.sif, f.sif) as text) sif,
             r.id_recepcao_produto, ri.id_recepcao_item_rastreado,
             coalesce(ri.tipo, r.tipo_certificado) tipo_certificado,
             coalesce(ri.documento, r.certificado_sanitario) certificado_sanitario,
             coalesce(ri.data_producao, l.data_impressa) data_producao,
             coalesce(sum(l.peso), 0) produzido, coalesce(sum(ipl.peso), 0) expedido,
             coalesce(sum(l.peso - coalesce(ipl.peso, 0)), 0) saldo
        from dorvel_pcp.lote_entrada l, dorvel_ven.recepcao_produto r, dorvel_ven.produto pr,
             dorvel_ven.item_pedido_lote ipl, dorvel_ven.item_pedido i, dorvel_ven.pedido p,
             dorvel_ven.romaneio ro, dorvel_pcp.item_tabela_pcp it, dorvel_pcp.recepcao_item_rastreado ri
             left join dorvel_mat.fornecedor f on f.id_entidade = r.id_entidade
       where ri.id_recepcao_item_rastreado = l.id_rastreio_origem
         and ri.id_recepcao_produto = r.id_recepcao_produto
         and l.id_item_tabela_pcp = it.id_item_tabela_pcp
         and l.id_item_pedido_lote = ipl.id_item_pedido_lote
         and ipl.sequencial_item_pedido = i.sequencial_item_pedido
         and i.sequencial_pedido = p.sequencial_pedido
         and p.sequencial_romaneio = ro.sequencial_romaneio
         and pr.sequencial_produto = l.sequencial_produto
         and )SQL" + filter + R"SQL(
         and p.codigo_empresa = :codigo_empresa
         and r.utiliza_rastreabilidade_abate = 1
       group by ro.sequencial_romaneio, ro.lacre_inspecao, pr.codigo_produto, pr.descricao, pr.especie_volume,
                coalesce(ri.sif, f.sif), r.id_recepcao_produto, ri.id_recepcao_item_rastreado,
                r.tipo_certificado, r.certificado_sanitario, coalesce(ri.data_producao, l.data_impressa),
                ri.tipo, ri.documento)SQL";
    // Untraced lots, which therefore cannot also appear in the first branch. The left joins keep
    // lots without a reception or a production-table item. The subquery reduces the traced items
    // to one per reception and product: with items 7 and 9 it yields 7, whereas joining both would
    // count the lot and its weight twice.
    const std::string branchTwo = R"SQL(
      select ro.sequencial_romaneio, ro.lacre_inspecao, pr.codigo_produto, pr.descricao,
             count(1) quantidade_caixa,
             cast(coalesce(it.sif, l.codigo_sif) as text) sif,
             rc.id_recepcao_produto, rr.id_recepcao_item_rastreado,
             rc.tipo_certificado, rc.certificado_sanitario,
             l.data_impressa data_producao,
             coalesce(sum(l.peso), 0) produzido, coalesce(sum(ipl.peso), 0) expedido,
             coalesce(sum(l.peso - coalesce(ipl.peso, 0)), 0) saldo
        from dorvel_pcp.lote_entrada l
             inner join dorvel_ven.produto pr on pr.sequencial_produto = l.sequencial_produto
             left outer join dorvel_pcp.item_tabela_pcp it on l.id_item_tabela_pcp = it.id_item_tabela_pcp
             left outer join dorvel_ven.recepcao_produto rc on l.id_recepcao_origem = rc.id_recepcao_produto
             left outer join (select ri2.id_recepcao_produto, ri2.sequencial_produto,
                                     min(ri2.id_recepcao_item_rastreado) id_recepcao_item_rastreado
                                from dorvel_pcp.recepcao_item_rastreado ri2
                               group by ri2.id_recepcao_produto, ri2.sequencial_produto) rr
                  on rr.id_recepcao_produto = rc.id_recepcao_produto and rr.sequencial_produto = pr.sequencial_produto
             , dorvel_ven.item_pedido_lote ipl, dorvel_ven.item_pedido i, dorvel_ven.pedido p, dorvel_ven.romaneio ro
       where l.id_rastreio_origem is null
         and l.id_item_pedido_lote = ipl.id_item_pedido_lote
         and ipl.sequencial_item_pedido = i.sequencial_item_pedido
         and i.sequencial_pedido = p.sequencial_pedido
         and p.sequencial_romaneio = ro.sequencial_romaneio
         and )SQL" + filter + R"SQL(
         and p.codigo_empresa = :codigo_empresa
       group by ro.sequencial_romaneio, ro.lacre_inspecao, pr.codigo_produto, pr.descricao, pr.especie_volume,
                it.sif, l.codigo_sif, l.data_impressa, rc.tipo_certificado, rc.certificado_sanitario,
                rc.id_recepcao_produto, rr.id_recepcao_item_rastreado)SQL";
    // UNION ALL matters, as a plain UNION would drop one of two equal rows and lose its boxes. The
    // outer grouping adds up rows that agree on all shown values, so 3 and 2 boxes become 5. The
    // window functions run after that grouping: if a product has rows dated 2026-03-01 and
    // 2026-03-04 in one manifest, both rows carry the first as minimum and the second as maximum.
    return R"SQL(
select tmp.sequencial_romaneio, tmp.lacre_inspecao, tmp.codigo_produto, tmp.descricao,
       sum(tmp.quantidade_caixa) quantidade_caixa, tmp.sif, tmp.id_recepcao_produto,
       tmp.id_recepcao_item_rastreado, tmp.tipo_certificado, tmp.certificado_sanitario, tmp.data_producao,
       min(tmp.data_producao) over (partition by tmp.sequencial_romaneio, tmp.codigo_produto) dt_producao_min,
       max(tmp.data_producao) over (partition by tmp.sequencial_romaneio, tmp.codigo_produto) dt_producao_max,
       sum(tmp.produzido) produzido, sum(tmp.expedido) expedido,
       sum(tmp.saldo) saldo
  from ()SQL" + branchOne + "\n      union all\n" + branchTwo + R"SQL(
       ) tmp
 group by tmp.sequencial_romaneio, tmp.lacre_inspecao, tmp.codigo_produto, tmp.descricao, tmp.sif,
          tmp.id_recepcao_produto, tmp.id_recepcao_item_rastreado, tmp.tipo_certificado,
          tmp.certificado_sanitario, tmp.data_producao
 order by tmp.sequencial_romaneio, tmp.lacre_inspecao, tmp.codigo_produto, tmp.data_producao, tmp.descricao,
          tmp.sif, tmp.id_recepcao_produto, tmp.tipo_certificado, tmp.certificado_sanitario
)SQL";
}

// The open-manifest search of the R203 window, dates already as the database stores them.
inline constexpr const char* kManifestSearch =
    "select r.sequencial_romaneio \"Romaneio\", date(r.data) \"Data\" from dorvel_ven.romaneio r "
    "where r.codigo_empresa = :codigo_empresa and r.data_saida between :d1 and :d2 and r.situacao = 'A' "
    "order by r.data desc";

}  // namespace dorvel::embedded::r203_sql
